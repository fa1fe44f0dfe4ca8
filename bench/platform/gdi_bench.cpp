// Presenting a full-HD window (its framebuffer turned into RGB) and drawing
// it the way the viewer does, one row band at a time through SetDIBits and
// BitBlt, on every display kind; each next to a memory copy of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/core/window_surface.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/user.h"

namespace {

using platform::DisplayKind;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr DisplayKind kKinds[] = {DisplayKind::TrueColor, DisplayKind::HiColor, DisplayKind::Palette256,
                                  DisplayKind::Palette16};

LRESULT BenchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// A full-HD window on the display kind, with the 3-3-2 cube realised in it.
class BenchWindow {
 public:
  explicit BenchWindow(DisplayKind kind) {
    platform::testing::Reset();
    platform::SetDisplayKind(kind);
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = BenchProc;
    windowClass.lpszClassName = "GdiBench";
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, "GdiBench", "bench", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr,
                              nullptr);
    ShowWindow(window_, SW_SHOW);
    dc_ = GetDC(window_);
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* description = reinterpret_cast<LOGPALETTE*>(block.data());
    description->palVersion = 0x300;
    description->palNumEntries = 256;
    PALETTEENTRY* entries = description->palPalEntry;
    for (int code = 0; code < 256; ++code)
      entries[code] = {static_cast<BYTE>((code >> 5) * 255 / 7), static_cast<BYTE>(((code >> 2) & 7) * 255 / 7),
                       static_cast<BYTE>((code & 3) * 85), 0};
    palette_ = CreatePalette(description);
    SelectPalette(dc_, palette_, FALSE);
    RealizePalette(dc_);
  }
  ~BenchWindow() {
    SelectPalette(dc_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    ReleaseDC(window_, dc_);
    DestroyWindow(window_);
    DeleteObject(palette_);
    UnregisterClassA("GdiBench", nullptr);
    platform::testing::Reset();
    platform::SetDisplayKind(DisplayKind::TrueColor);
  }
  HWND Window() const { return window_; }
  HDC Dc() const { return dc_; }
  HPALETTE Palette() const { return palette_; }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HPALETTE palette_ = nullptr;
};

// Picture-like content: smooth gradients with a little noise, so neighbours
// are close in colour but rarely equal.
std::uint8_t Pattern(int x, int y, int channel) {
  const int base[3] = {x * 255 / (kWidth - 1), y * 255 / (kHeight - 1), (x + y) * 255 / (kWidth + kHeight - 2)};
  int noise = static_cast<int>(((static_cast<unsigned>(x) * 2654435761u) ^ (static_cast<unsigned>(y) * 40503u)) >> 28);
  return static_cast<std::uint8_t>(std::clamp(base[channel] + noise - 8, 0, 255));
}

// A one-row bottom-up DIB band: 24-bit colours, or 8-bit palette indices.
struct Band {
  std::vector<std::uint8_t> info;
  std::vector<std::uint8_t> pixels;  // every row of the picture, one band after another
  std::size_t stride = 0;
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

Band MakeBand(bool paletteIndices) {
  Band band;
  int bits = paletteIndices ? 8 : 24;
  band.stride = static_cast<std::size_t>((kWidth * bits + 31) / 32 * 4);
  band.info.assign(40 + 256 * 2, 0);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(band.info.data());
  header->biSize = 40;
  header->biWidth = kWidth;
  header->biHeight = 1;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(bits);
  header->biClrUsed = paletteIndices ? 256 : 0;
  for (int i = 0; i < 256 && paletteIndices; ++i) band.info[40 + i * 2] = static_cast<std::uint8_t>(i);
  band.pixels.resize(band.stride * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = band.pixels.data() + band.stride * y + x * (bits / 8);
      for (int c = 0; c < bits / 8; ++c) p[c] = Pattern(x, y, c);
    }
  return band;
}

int DeviceBytes(DisplayKind kind) {
  switch (kind) {
    case DisplayKind::TrueColor: return 3;
    case DisplayKind::HiColor: return 2;
    default: return 1;
  }
}

void Present(benchmark::State& state, DisplayKind kind) {
  BenchWindow bench(kind);
  Band band = MakeBand(false);
  for (int y = 0; y < kHeight; ++y)
    SetDIBitsToDevice(bench.Dc(), 0, y, kWidth, 1, 0, 0, 0, 1, band.pixels.data() + band.stride * y, band.Info(),
                      DIB_RGB_COLORS);
  std::vector<unsigned char> rgb;
  int width = 0, height = 0;
  for (auto _ : state) {
    platform::detail::ReadWindowRgb(bench.Window(), &width, &height, &rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kWidth) * kHeight * 3);
}

// The same RGB bytes copied from one buffer to another.
void PresentFloor(benchmark::State& state) {
  std::vector<unsigned char> from(static_cast<std::size_t>(kWidth) * kHeight * 3, 7), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(from.size()));
}

// Per row: SetDIBits of the band into a compatible band bitmap, then BitBlt
// of the band to its row of the window, as the viewer's surfaces flush.
void RowBands(benchmark::State& state, DisplayKind kind, bool paletteIndices) {
  BenchWindow bench(kind);
  Band band = MakeBand(paletteIndices);
  HDC memory = CreateCompatibleDC(bench.Dc());
  HBITMAP bitmap = CreateCompatibleBitmap(bench.Dc(), kWidth, 1);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SelectPalette(memory, bench.Palette(), FALSE);
  UINT colourUse = paletteIndices ? DIB_PAL_COLORS : DIB_RGB_COLORS;
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      SelectObject(memory, old);
      SetDIBits(bench.Dc(), bitmap, 0, 1, band.pixels.data() + band.stride * y, band.Info(), colourUse);
      SelectObject(memory, bitmap);
      BitBlt(bench.Dc(), 0, y, kWidth, 1, memory, 0, 0, SRCCOPY);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(band.stride) * kHeight);
  SelectObject(memory, old);
  SelectPalette(memory, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

// Per row: the band's bytes copied into a band buffer, and that buffer's
// device bytes into the framebuffer row.
void RowBandsFloor(benchmark::State& state, DisplayKind kind, bool paletteIndices) {
  Band band = MakeBand(paletteIndices);
  std::vector<std::uint8_t> bandBuffer(band.stride);
  std::size_t deviceRow = static_cast<std::size_t>(kWidth) * DeviceBytes(kind);
  std::vector<std::uint8_t> framebuffer(deviceRow * kHeight);
  bandBuffer.resize(std::max(band.stride, deviceRow));
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      std::memcpy(bandBuffer.data(), band.pixels.data() + band.stride * y, band.stride);
      std::memcpy(framebuffer.data() + deviceRow * y, bandBuffer.data(), deviceRow);
    }
    benchmark::DoNotOptimize(framebuffer.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(band.stride) * kHeight);
}

// Per row: one solid brush per pixel filled into the band bitmap (made,
// used and deleted, as the brush surface of a 16-colour display does), then
// BitBlt of the band to its row of the window.
void BrushRowBands(benchmark::State& state, DisplayKind kind) {
  BenchWindow bench(kind);
  Band band = MakeBand(false);
  HDC memory = CreateCompatibleDC(bench.Dc());
  HBITMAP bitmap = CreateCompatibleBitmap(bench.Dc(), kWidth, 1);
  HGDIOBJ old = SelectObject(memory, bitmap);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      const std::uint8_t* row = band.pixels.data() + band.stride * y;
      for (int x = 0; x < kWidth; ++x) {
        HBRUSH brush = CreateSolidBrush(RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
        RECT pixel{x, 0, x + 1, 1};
        FillRect(memory, &pixel, brush);
        DeleteObject(brush);
      }
      BitBlt(bench.Dc(), 0, y, kWidth, 1, memory, 0, 0, SRCCOPY);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(band.stride) * kHeight);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

void RegisterAll() {
  for (DisplayKind kind : kKinds) {
    std::string name = platform::DisplayKindName(kind);
    benchmark::RegisterBenchmark(("Present/" + name).c_str(), Present, kind)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Present/" + name + "/floor").c_str(), PresentFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("RgbRowBands/" + name).c_str(), RowBands, kind, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("RgbRowBands/" + name + "/floor").c_str(), RowBandsFloor, kind, false)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BrushRowBands/palette16", BrushRowBands, DisplayKind::Palette16)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BrushRowBands/palette16/floor", RowBandsFloor, DisplayKind::Palette16, false)
      ->Unit(benchmark::kMillisecond);
  // The palette surface's way on a 256-entry palette: indices into the realised palette.
  benchmark::RegisterBenchmark("PaletteIndexRowBands/palette256", RowBands, DisplayKind::Palette256, true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PaletteIndexRowBands/palette256/floor", RowBandsFloor, DisplayKind::Palette256, true)
      ->Unit(benchmark::kMillisecond);
}

const bool registered = (RegisterAll(), true);

}  // namespace
