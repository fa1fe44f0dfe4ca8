// For each format: load a 4000 x 3000 picture and read every pixel through
// its pixel function, and the load alone. Beside them, in the same run,
// stb_image and imlib2 (as feh loads pictures) loading the same files where
// they read them (and reading their result once), a plain copy of as many
// bytes as an RGB picture of that size holds, and the same pixel loop over a
// pixel function that does no work.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "resio/load_picture.h"

#include <stb/stb_image.h>

// imlib2 without its X11 part: only loading is measured.
#define X_DISPLAY_MISSING
#include <Imlib2.h>

namespace {

using bench_pictures::kHeight;
using bench_pictures::kWidth;
constexpr double kPixels = double{kWidth} * kHeight;

void SetPerPixel(benchmark::State& state) {
  state.counters["ns_per_pixel"] =
      benchmark::Counter(kPixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void LoadAndRead(benchmark::State& state, std::string path) {
  for (auto _ : state) {
    std::int32_t status = 0;
    Picture* picture = LoadPicture(path.data(), &status);
    if (picture == nullptr) {
      state.SkipWithError("the picture did not load");
      return;
    }
    unsigned sum = 0;
    for (int y = 0; y < picture->Height; ++y) {
      for (int x = 0; x < picture->Width; ++x) {
        std::uint8_t colour[4];
        picture->ReadPixel(colour, picture, x, y);
        sum += colour[0] + colour[1] + colour[2];
      }
    }
    benchmark::DoNotOptimize(sum);
    FreePicture(picture);
  }
  SetPerPixel(state);
}

// The load alone, to tell its share from the pixel reads'.
void LoadOnly(benchmark::State& state, std::string path) {
  for (auto _ : state) {
    std::int32_t status = 0;
    Picture* picture = LoadPicture(path.data(), &status);
    if (picture == nullptr) {
      state.SkipWithError("the picture did not load");
      return;
    }
    benchmark::DoNotOptimize(picture);
    FreePicture(picture);
  }
  SetPerPixel(state);
}

void StbLoad(benchmark::State& state, std::string path) {
  for (auto _ : state) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (pixels == nullptr) {
      state.SkipWithError(stbi_failure_reason());
      return;
    }
    unsigned sum = 0;
    std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    for (std::size_t i = 0; i < bytes; i += 3) sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
    benchmark::DoNotOptimize(sum);
    stbi_image_free(pixels);
  }
  SetPerPixel(state);
}

void ImlibLoad(benchmark::State& state, std::string path) {
  imlib_set_cache_size(0);
  for (auto _ : state) {
    Imlib_Image image = imlib_load_image_immediately_without_cache(path.c_str());
    if (image == nullptr) {
      state.SkipWithError("imlib2 did not load the picture");
      return;
    }
    imlib_context_set_image(image);
    int width = imlib_image_get_width(), height = imlib_image_get_height();
    const DATA32* pixels = imlib_image_get_data_for_reading_only();
    unsigned sum = 0;
    std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) sum += (pixels[i] >> 16 & 0xFF) + (pixels[i] >> 8 & 0xFF) + (pixels[i] & 0xFF);
    benchmark::DoNotOptimize(sum);
    imlib_free_image_and_decache();
  }
  SetPerPixel(state);
}

// What the consumer loop costs with a pixel function that does nothing but
// write a colour: the floor under every "ours" figure.
int ConstantPixel(std::uint8_t* colour, const Picture*, int x, int) {
  colour[0] = static_cast<std::uint8_t>(x);
  colour[1] = colour[2] = 7;
  return 1;
}

void PixelCallFloor(benchmark::State& state) {
  Picture picture{};
  picture.Width = kWidth;
  picture.Height = kHeight;
  picture.ReadPixel = ConstantPixel;
  benchmark::DoNotOptimize(&picture);
  for (auto _ : state) {
    unsigned sum = 0;
    for (int y = 0; y < picture.Height; ++y) {
      for (int x = 0; x < picture.Width; ++x) {
        std::uint8_t colour[4];
        picture.ReadPixel(colour, &picture, x, y);
        sum += colour[0] + colour[1] + colour[2];
      }
      benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
  }
  SetPerPixel(state);
}

void CopyRgbBytes(benchmark::State& state) {
  std::size_t bytes = static_cast<std::size_t>(kPixels) * 3;
  std::vector<std::uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  SetPerPixel(state);
}

// Remembers each benchmark's time per pixel for the summary: the median when
// the run is repeated, else the one measurement.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find("ns_per_pixel");
      if (run.error_occurred || it == run.counters.end()) continue;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median) perPixel[run.run_name.str()] = it->second.value * 1e9;
    }
  }
  std::map<std::string, double> perPixel;
};

void PrintSummary(const std::vector<bench_pictures::PictureFile>& files, const SummaryReporter& reporter) {
  auto find = [&](const std::string& name) {
    auto it = reporter.perPixel.find(name);
    return it == reporter.perPixel.end() ? -1.0 : it->second;
  };
  double copy = find("copy_rgb_bytes");
  std::printf("\n%-20s %10s %10s %10s %10s %10s %10s %10s %10s\n", "picture", "bytes", "ours ns/px", "of it load",
              "stb ns/px", "ours/stb", "imlib ns/px", "ours/imlib", "ours/copy");
  auto peer = [ours = 0.0](double theirs, double mine) mutable {
    ours = mine;
    if (theirs > 0)
      std::printf("%10.2f %10.2f ", theirs, ours / theirs);
    else
      std::printf("%10s %10s ", "-", "-");
  };
  for (const auto& f : files) {
    double ours = find("load_and_read/" + f.name);
    std::printf("%-20s %10ld %10.2f %10.2f ", f.name.c_str(), f.bytes, ours, find("load_only/" + f.name));
    peer(f.stbReads ? find("stb_image/" + f.name) : -1.0, ours);
    peer(f.imlibReads ? find("imlib2/" + f.name) : -1.0, ours);
    std::printf("%10.1f\n", copy > 0 ? ours / copy : -1.0);
  }
  std::printf("%-20s %10s %10.3f\n", "copy_rgb_bytes", "", copy);
  std::printf("%-20s %10s %10.2f   (a pixel function that only writes a colour)\n", "pixel_call_floor", "",
              find("pixel_call_floor"));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  char pattern[] = "/tmp/bench-readers-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  std::string directory = pattern;
  std::fprintf(stderr, "making the pictures in %s ...\n", directory.c_str());
  std::vector<bench_pictures::PictureFile> files = bench_pictures::MakePictures(directory);

  for (const auto& f : files) {
    benchmark::RegisterBenchmark(("load_and_read/" + f.name).c_str(), LoadAndRead, f.path)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("load_only/" + f.name).c_str(), LoadOnly, f.path)->Unit(benchmark::kMillisecond);
    if (f.stbReads)
      benchmark::RegisterBenchmark(("stb_image/" + f.name).c_str(), StbLoad, f.path)->Unit(benchmark::kMillisecond);
    if (f.imlibReads)
      benchmark::RegisterBenchmark(("imlib2/" + f.name).c_str(), ImlibLoad, f.path)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("copy_rgb_bytes", CopyRgbBytes)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("pixel_call_floor", PixelCallFloor)->Unit(benchmark::kMillisecond);

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(files, reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(directory);
  return 0;
}
