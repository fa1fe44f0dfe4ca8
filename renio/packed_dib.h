// A picture converted to an 8-bit device-independent bitmap with its own
// colour table, for drawing 8-bit pictures on 256-entry palette displays.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

struct Picture;

struct PackedDib {
  BITMAPINFO* Header;  // one block: 40-byte header, 256 RGBQUAD entries, the pixel rows
  std::uint8_t* Bits;  // the first (bottom) pixel row, right after the colour table
  std::int32_t Stride;  // bytes per row: Width rounded up to a multiple of 4
};

// The DIB of the picture drawn last by the bitmap path; null after a drawing
// by the display driver. The main window frees it when it is destroyed.
extern PackedDib* CurrentDib;

constexpr std::int32_t DibStride(int width) { return ((width * 8 + 31) / 32) * 4; }

// Null after showing "Cannot allocate DIB" or "Cannot allocate bitmap" to the owner.
PackedDib* ConvertPictureToDib(HWND owner, const Picture* picture);
void FreeDib(PackedDib* dib);  // null is fine
