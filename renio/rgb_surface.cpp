#include "renio/rgb_surface.h"

#include <algorithm>
#include <cstdlib>

#include "exec/memory.h"
#include "exec/report.h"
#include "platform/user.h"
#include "renio/band_stride.h"
#include "renio/device_colour_step.h"
#include "renio/display_record.h"
#include "renio/view_state.h"

namespace {

constexpr std::uint32_t kRgbBandInfoBytes = sizeof(BITMAPINFOHEADER);

HGDIOBJ AsObject(HBITMAP bitmap) { return reinterpret_cast<HGDIOBJ>(bitmap); }

std::uint32_t PixelBytes(const RgbSurface* s) { return static_cast<std::uint32_t>(s->Stride) * s->BlockHeight * 3; }

std::uint8_t AddSaturated(std::uint8_t value, int offset) {
  int sum = value + offset;
  return static_cast<std::uint8_t>(sum > 255 ? 255 : sum);
}

// Held as ints: byte members made the compiler assemble them through the
// stack, and each block then waited on a failed store-to-load forward.
struct BlockRgb {
  unsigned red, green, blue;
};

// The colour of one block: the colour given, or with one random brightness
// offset added to all three channels when noise is on.
BlockRgb BlockColour(const RgbSurface* s, const std::uint8_t* colour) {
  if (s->DitherOn && s->NoiseAmplitude != 0) {
    const int r = std::rand() % s->NoiseAmplitude;
    return BlockRgb{AddSaturated(colour[0], r), AddSaturated(colour[1], r), AddSaturated(colour[2], r)};
  }
  return BlockRgb{colour[0], colour[1], colour[2]};
}

void FillBandInfo(BITMAPINFO* info, int stride, int height) {
  BITMAPINFOHEADER& h = info->bmiHeader;
  h.biSize = 40;
  h.biWidth = stride;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
}

void ReleaseRgbSurface(RgbSurface* s) {
  if (s->OwnDC != nullptr) ReleaseDC(s->Window, s->OwnDC);
  if (s->MemoryDC != nullptr && s->OldBitmap != nullptr) SelectObject(s->MemoryDC, AsObject(s->OldBitmap));
  if (s->BandBitmap != nullptr) DeleteObject(AsObject(s->BandBitmap));
  if (s->MemoryDC != nullptr) DeleteDC(s->MemoryDC);
  MemFree(s->Pixels, PixelBytes(s));
  MemFree(s->BandInfo, kRgbBandInfoBytes);
  MemFree(s, sizeof(RgbSurface));
}

}  // namespace

void* OpenRgbSurface(ViewState* view, DisplayRecord* record) {
  auto* s = static_cast<RgbSurface*>(MemAlloc(sizeof(RgbSurface), 0));
  if (s == nullptr) {
    TraceMessage("Alloc Failure");
    return nullptr;
  }
  const DisplaySettings& settings = record->Settings;
  s->DestLeft = settings.DestLeft;
  s->DestTop = settings.DestTop;
  s->BandWidth = settings.DestRight;
  s->BlockWidth = settings.BlockWidth;
  s->BlockHeight = settings.BlockHeight;
  s->NoiseAmplitude = static_cast<std::int16_t>(settings.DitherAmplitude * DeviceColourStep / 255);
  s->View = view;
  s->Window = view->Window;
  s->Stride = static_cast<std::int16_t>(BandStride(std::max<int>(s->BandWidth, 0)));

  s->OwnDC = GetDC(s->Window);
  s->MemoryDC = s->OwnDC != nullptr ? CreateCompatibleDC(s->OwnDC) : nullptr;
  // A zero-wide band is never flushed; its bitmap only needs to exist.
  s->BandBitmap = s->MemoryDC != nullptr ? CreateCompatibleBitmap(s->OwnDC, std::max<int>(s->Stride, 1),
                                                                  std::max<int>(s->BlockHeight, 1))
                                         : nullptr;
  if (s->BandBitmap == nullptr) {
    ReleaseRgbSurface(s);
    return nullptr;
  }
  s->OldBitmap = reinterpret_cast<HBITMAP>(SelectObject(s->MemoryDC, AsObject(s->BandBitmap)));

  s->Pixels = static_cast<std::uint8_t*>(MemAlloc(PixelBytes(s), 0));
  s->BandInfo = static_cast<BITMAPINFO*>(MemAlloc(kRgbBandInfoBytes, 0));
  if (s->Pixels == nullptr || s->BandInfo == nullptr) {
    ReleaseRgbSurface(s);
    return nullptr;
  }
  FillBandInfo(s->BandInfo, s->Stride, s->BlockHeight);
  s->DitherOn = settings.DitherMode != 0;
  return s;
}

void PutRgbSpan(void* surface, int firstColumn, int /*row*/, int lastColumn, const std::uint8_t* colour) {
  const auto* s = static_cast<const RgbSurface*>(surface);
  // Copied out once: the byte stores below could otherwise alias every field.
  const int stride = s->Stride, blockWidth = s->BlockWidth, blockHeight = s->BlockHeight;
  std::uint8_t* const pixels = s->Pixels;
  if (blockWidth == 1 && blockHeight == 1) {
    // The viewer's only block size: one pixel per block.
    for (int i = std::max(firstColumn, 0); i <= lastColumn && i < stride; ++i) {
      const BlockRgb c = BlockColour(s, colour);
      std::uint8_t* p = pixels + i * 3;
      p[0] = static_cast<std::uint8_t>(c.blue);
      p[1] = static_cast<std::uint8_t>(c.green);
      p[2] = static_cast<std::uint8_t>(c.red);
    }
    return;
  }
  for (int i = firstColumn; i <= lastColumn; ++i) {
    const BlockRgb c = BlockColour(s, colour);
    const int left = std::max(i * blockWidth, 0);
    const int right = std::min(i * blockWidth + blockWidth, stride);
    for (int j = 0; j < blockHeight; ++j) {
      std::uint8_t* p = pixels + (j * stride + left) * 3;
      for (int x = left; x < right; ++x, p += 3) {
        p[0] = static_cast<std::uint8_t>(c.blue);
        p[1] = static_cast<std::uint8_t>(c.green);
        p[2] = static_cast<std::uint8_t>(c.red);
      }
    }
  }
}

void PutBrushSpan(void* surface, int firstColumn, int /*row*/, int lastColumn, const std::uint8_t* colour) {
  auto* s = static_cast<RgbSurface*>(surface);
  for (int i = firstColumn; i <= lastColumn; ++i) {
    const BlockRgb c = BlockColour(s, colour);
    HBRUSH brush = CreateSolidBrush(RGB(c.red, c.green, c.blue));
    RECT block = {i * s->BlockWidth, 0, i * s->BlockWidth + s->BlockWidth, s->BlockHeight};
    FillRect(s->MemoryDC, &block, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
  }
  s->BandPainted = 1;
}

int FlushRgbBand(void* surface, int row) {
  auto* s = static_cast<RgbSurface*>(surface);
  if (!s->BandPainted) {
    // SetDIBits needs the bitmap out of the memory DC.
    HDC colourDC = s->View->WindowDC != nullptr ? s->View->WindowDC : s->OwnDC;
    SelectObject(s->MemoryDC, AsObject(s->OldBitmap));
    SetDIBits(colourDC, s->BandBitmap, 0, static_cast<UINT>(s->BlockHeight), s->Pixels, s->BandInfo, DIB_RGB_COLORS);
    SelectObject(s->MemoryDC, AsObject(s->BandBitmap));
  }
  s->BandPainted = 0;
  const int top = s->DestTop + row * s->BlockHeight;
  BitBlt(s->OwnDC, s->DestLeft, top, s->BandWidth, s->BlockHeight, s->MemoryDC, 0, 0, SRCCOPY);
  if (s->View->OffscreenDC != nullptr)
    BitBlt(s->View->OffscreenDC, s->DestLeft, top, s->BandWidth, s->BlockHeight, s->MemoryDC, 0, 0, SRCCOPY);
  return 1;
}

int CloseRgbSurface(void* surface) {
  ReleaseRgbSurface(static_cast<RgbSurface*>(surface));
  return 1;
}
