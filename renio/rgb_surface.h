// The surface for every display that is not a palette display of 256 or
// more entries: each band is composed in 24-bit colour (or painted with solid
// brushes on small-palette displays) and copied to the window and the
// off-screen copy, leaving the reduction to the device's colours to the platform.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

struct ViewState;
struct DisplayRecord;

struct RgbSurface {
  std::int16_t DestLeft;
  std::int16_t DestTop;
  std::int16_t BandWidth;
  std::int16_t BlockWidth;
  std::int16_t BlockHeight;
  std::int32_t DitherOn;  // the record's DitherMode is not 0
  HDC OwnDC;
  HWND Window;
  HDC MemoryDC;
  HBITMAP BandBitmap;
  HBITMAP OldBitmap;
  std::int16_t NoiseAmplitude;  // random offsets are 0 .. NoiseAmplitude - 1
  ViewState* View;
  BITMAPINFO* BandInfo;
  std::uint8_t* Pixels;  // Stride x BlockHeight pixels of blue, green, red
  std::int16_t Stride;   // in pixels: BandWidth padded up to a multiple of 4
  // Set when brushes painted the band bitmap itself; the flush then copies it as painted.
  std::int32_t BandPainted;
};

// Null when the surface cannot be made; nothing is left allocated then.
void* OpenRgbSurface(ViewState* view, DisplayRecord* record);
void PutRgbSpan(void* surface, int firstColumn, int row, int lastColumn, const std::uint8_t* colour);
void PutBrushSpan(void* surface, int firstColumn, int row, int lastColumn, const std::uint8_t* colour);
int FlushRgbBand(void* surface, int row);  // always 1
int CloseRgbSurface(void* surface);        // always 1
