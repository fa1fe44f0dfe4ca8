// The surface for displays with a palette of 256 or more entries: each band
// is composed as 8-bit palette slots (colour code through a lookup table,
// optionally dithered first) and copied to the window and the off-screen copy.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

struct ViewState;
struct DisplayRecord;
struct PaletteSurface;

// Writes the dithered colour of pixel column x of band row y into out.
using DitherKernel = void (*)(const PaletteSurface* surface, int x, int y, const std::uint8_t* in,
                              std::uint8_t* out);

struct PaletteSurface {
  std::int16_t BandDepth;  // always 8
  std::int16_t DestLeft;
  std::int16_t DestTop;
  std::int16_t BandWidth;
  std::int16_t BlockWidth;
  std::int16_t BlockHeight;
  DitherKernel Kernel;       // null: undithered
  std::uint8_t* NoiseTable;  // 256 bytes or null
  std::uint8_t Strength;
  std::uint8_t Level;
  std::uint8_t HalfLevel;
  std::uint8_t Lookup[256];  // colour code -> palette slot
  std::uint8_t RedMask;
  std::uint8_t RedShift;
  std::uint8_t GreenMask;
  std::uint8_t GreenShift;
  std::uint8_t BlueShift;
  HDC OwnDC;
  HWND Window;
  HPALETTE OldPalette;
  HDC MemoryDC;
  HBITMAP BandBitmap;
  HBITMAP OldBitmap;
  HPALETTE OldMemoryPalette;
  ViewState* View;
  BITMAPINFO* BandInfo;  // header and 256 16-bit slot numbers
  std::uint8_t* Pixels;  // Stride x BlockHeight slots, bottom band row first
  std::int16_t Stride;   // BandWidth padded up to a multiple of 4
};

// Null when the surface cannot be made; nothing is left allocated then.
void* OpenPaletteSurface(ViewState* view, DisplayRecord* record);
void PutPaletteSpan(void* surface, int firstColumn, int row, int lastColumn, const std::uint8_t* colour);
int FlushPaletteBand(void* surface, int row);  // always 1
int ClosePaletteSurface(void* surface);        // always 1
void BeginSurfaceRow(void* surface, int row, int unused);

// Bytes of BandInfo: the 40-byte header and 256 16-bit colour-table entries.
constexpr unsigned kPaletteBandInfoBytes = 40 + 256 * 2;
