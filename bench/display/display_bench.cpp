// Each drawing path on a 1920 x 1080 picture, per megapixel, against the
// floor of the same display: every pixel read through the pixel function into
// a 24-bit buffer and presented with one DIB transfer. The ratios are printed
// at the end of the run; goals: true colour within 2x, every path within 4x.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "renio/show_picture.h"
#include "renio/view_state.h"
#include "tests/renio/view_window.h"
#include "tests/support/picture_builder.h"

namespace {

using platform::DisplayKind;
using fixtures::Rgb;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The casts keep each sum modulo 256, so the channels wrap instead of saturating, and the blue
// term may go below zero. At x = 100, y = 200 the sums 900, 172 and 500 become 132, 172 and 244.
Rgb Colour(int x, int y) {
  return Rgb{static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(y * 3 - x)};
}

std::unique_ptr<fixtures::BuiltPicture> TrueColourPicture() { return fixtures::MakeDirectPicture(kWidth, kHeight, Colour); }

// The index grows by one per pixel and by three per row, so horizontal neighbours never share an
// index. The mask keeps it inside the 256-entry table.
std::unique_ptr<fixtures::BuiltPicture> IndexedPicture() {
  std::vector<Rgb> table;
  for (int i = 0; i < 256; ++i) table.push_back(Colour(i, i * 5));
  return fixtures::MakeIndexedPicture(kWidth, kHeight, 8, table,
                                      [](int x, int y) { return static_cast<unsigned>((x + y * 3) & 0xFF); });
}

// Reads every pixel through the pixel function into a bottom-up 24-bit DIB
// and presents it to the window in one transfer.
void PresentThroughPixelFunction(const Picture* picture, HWND window, std::vector<std::uint8_t>& buffer) {
  // DIB rows end on a 4-byte boundary; 1920 * 3 = 5760 already does. Floor sizes the buffer with
  // the same expression, so the two must change together.
  const int stride = (kWidth * 3 + 3) & ~3;
  std::uint8_t colour[4];
  for (int y = 0; y < kHeight; ++y) {
    // A positive biHeight means bottom-up rows, so picture row 0 goes to the last buffer row, at
    // 1079 * 5760 bytes.
    std::uint8_t* row = buffer.data() + static_cast<std::size_t>(kHeight - 1 - y) * stride;
    for (int x = 0; x < kWidth; ++x) {
      picture->ReadPixel(colour, picture, x, y);
      // A 24-bit DIB stores blue, green, red, so the bytes from ReadPixel are written in reverse.
      row[3 * x] = colour[2];
      row[3 * x + 1] = colour[1];
      row[3 * x + 2] = colour[0];
    }
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  HDC dc = GetDC(window);
  SetDIBitsToDevice(dc, 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, buffer.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(window, dc);
}

void SetPerMegapixel(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  // Seconds per megapixel.
  state.counters["s_per_MP"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Path(benchmark::State& state, DisplayKind kind, bool indexed) {
  renio_test::ResetDrawingState(kind);
  auto picture = indexed ? IndexedPicture() : TrueColourPicture();
  renio_test::ViewWindow window(kWidth, kHeight);
  // ShowCurrentPicture takes its picture from this global, not from an argument. It is cleared
  // after the loop, before the picture it points to is destroyed.
  CurrentPicture = picture->get();
  for (auto _ : state) ShowCurrentPicture(window.view());
  CurrentPicture = nullptr;
  SetPerMegapixel(state);
}

void Floor(benchmark::State& state, DisplayKind kind, bool indexed) {
  renio_test::ResetDrawingState(kind);
  auto picture = indexed ? IndexedPicture() : TrueColourPicture();
  renio_test::ViewWindow window(kWidth, kHeight);
  // Allocated once outside the timed loop, so the floor counts only the reads and the transfer.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>((kWidth * 3 + 3) & ~3) * kHeight);
  for (auto _ : state) PresentThroughPixelFunction(picture->get(), window.window(), buffer);
  SetPerMegapixel(state);
}

// The name links the two halves of a case: main registers it under "path/" and "floor/", and the
// reporter looks up both.
struct PathCase {
  const char* name;
  DisplayKind kind;
  bool indexed;
  double goal;
};

constexpr PathCase kPaths[] = {
    {"truecolor", DisplayKind::TrueColor, false, 2.0},
    {"palette_ordered", DisplayKind::Palette256, false, 4.0},
    {"dib", DisplayKind::Palette256, true, 4.0},
    {"brushes", DisplayKind::Palette16, false, 4.0},
};

// Keeps each run's time per iteration, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Aggregates such as means are skipped, and with repetitions the last run wins. function_name
  // leaves out the minimum-time suffix, so the keys match the registered names.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\npath / floor on the same display (goal)\n");
    for (const PathCase& p : kPaths) {
      const std::string path = std::string("path/") + p.name, floor = std::string("floor/") + p.name;
      // A filter on the command line can leave out either half. Testing first also stops
      // operator[] from inserting a zero time and dividing by it.
      if (!times_.count(path) || !times_.count(floor)) continue;
      // Both halves report in milliseconds, so the units cancel: 30 ms over 12 ms prints 2.50x,
      // which misses a goal of 2.
      const double ratio = times_[path] / times_[floor];
      std::printf("  %-16s %6.2fx  (within %.0fx: %s)\n", p.name, ratio, p.goal, ratio <= p.goal ? "yes" : "NO");
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const PathCase& p : kPaths) {
    benchmark::RegisterBenchmark((std::string("path/") + p.name).c_str(),
                                 [p](benchmark::State& state) { Path(state, p.kind, p.indexed); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    benchmark::RegisterBenchmark((std::string("floor/") + p.name).c_str(),
                                 [p](benchmark::State& state) { Floor(state, p.kind, p.indexed); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
