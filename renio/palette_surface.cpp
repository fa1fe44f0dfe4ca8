/*
 * Draws on a 256-entry palette display through an 8-bit band in memory that holds one block row.
 * Opening it gets the DCs, selects the window palette, builds the table from colour codes to slots
 * and allocates the band. Spans write slots into the band, and a flush moves it through a bitmap
 * to the window and the off-screen copy. The same band serves each row, so a row must be flushed
 * before the next is put. BeginSurfaceRow clears nothing, so pixels no span covers keep the
 * previous row's slots.
 */
#include "renio/palette_surface.h"

#include <algorithm>
#include <cstring>

#include "exec/memory.h"
#include "exec/report.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "renio/band_stride.h"
#include "renio/colour_lookup.h"
#include "renio/display_record.h"
#include "renio/dither.h"
#include "renio/palette_state.h"
#include "renio/view_state.h"

namespace {

HGDIOBJ AsObject(HBITMAP bitmap) { return reinterpret_cast<HGDIOBJ>(bitmap); }

HPALETTE CurrentWindowPalette() { return WindowPaletteState != nullptr ? WindowPaletteState->Palette : nullptr; }

// Sizes both the allocation and the release of Pixels, so Stride and BlockHeight must not change
// in between.
std::uint32_t PixelBytes(const PaletteSurface* s) { return static_cast<std::uint32_t>(s->Stride) * s->BlockHeight; }

// Packs the top bits of each channel into RRRGGGBB, with the shifts the surface derived from its depth.
inline std::uint8_t CodeOf(const PaletteSurface* s, const std::uint8_t* colour) {
  return static_cast<std::uint8_t>(((colour[0] & s->RedMask) >> s->RedShift) |
                                   ((colour[1] & s->GreenMask) >> s->GreenShift) | (colour[2] >> s->BlueShift));
}

struct ChannelBits {
  int red, green, blue;
};

// Splits the band depth over the channels (8 bits: 3-3-2) and sets the
// masks and shifts that pack a colour into its code.
ChannelBits DeriveCodePacking(PaletteSurface* s) {
  const int depth = s->BandDepth;
  ChannelBits bits;
  // Blue gets a third rounded down, then red and green each take a spare bit if one is left. At
  // depth 8 blue gets 2, red 3 because 6 < 8, and green 3 because 3 + 4 < 8.
  bits.blue = depth / 3;
  bits.red = bits.blue + (3 * (depth / 3) < depth ? 1 : 0);
  bits.green = bits.blue + (bits.red + 2 * bits.blue < depth ? 1 : 0);
  // A count of 3 gives 0xFF00 >> 3 = 0x1FE0, whose low byte 0xE0 keeps the top three bits.
  auto topBits = [](int count) { return static_cast<std::uint8_t>((0xFF00 >> count) & 0xFF); };
  s->RedMask = topBits(bits.red);
  s->GreenMask = topBits(bits.green);
  // For 3-3-2 the shifts are 0, 3 and 6, so red 255, green 128, blue 64 pack to 0xE0 | 0x10 | 0x01
  // = 0xF1.
  s->RedShift = static_cast<std::uint8_t>(8 - bits.red - bits.green - bits.blue);
  s->GreenShift = static_cast<std::uint8_t>(8 - bits.blue - bits.green);
  s->BlueShift = static_cast<std::uint8_t>(8 - bits.blue);
  return bits;
}

// Header for a bottom-up 8-bit band whose colour table names palette slots 0..255.
void FillBandInfo(BITMAPINFO* info, int stride, int height) {
  BITMAPINFOHEADER& h = info->bmiHeader;
  h.biSize = 40;
  // The stride serves as the width, so the bitmap's rows line up with those in Pixels.
  h.biWidth = stride;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(stride * height);
  h.biClrUsed = 256;
  h.biClrImportant = 256;
  // The flush passes DIB_PAL_COLORS, which makes this table 16-bit palette indices instead of
  // RGBQUAD entries. Mapping each index to itself lets a pixel byte be the slot.
  auto* slots = reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(info) + 40);
  for (int i = 0; i < 256; ++i) slots[i] = static_cast<std::uint16_t>(i);
}

// Undoes whatever an open got done, in reverse order; safe on a half-made surface.
void ReleasePaletteSurface(PaletteSurface* s) {
  // The window palette belongs to WindowPaletteState and outlives the surface, so it is selected
  // out of both DCs and not deleted. The band bitmap must likewise leave its DC before it can be
  // deleted.
  if (s->OwnDC != nullptr) {
    if (s->OldPalette != nullptr) SelectPalette(s->OwnDC, s->OldPalette, FALSE);
    ReleaseDC(s->Window, s->OwnDC);
  }
  if (s->MemoryDC != nullptr) {
    if (s->OldMemoryPalette != nullptr) SelectPalette(s->MemoryDC, s->OldMemoryPalette, FALSE);
    if (s->OldBitmap != nullptr) SelectObject(s->MemoryDC, AsObject(s->OldBitmap));
  }
  if (s->BandBitmap != nullptr) DeleteObject(AsObject(s->BandBitmap));
  if (s->MemoryDC != nullptr) DeleteDC(s->MemoryDC);
  MemFree(s->Pixels, PixelBytes(s));
  MemFree(s->BandInfo, kPaletteBandInfoBytes);
  MemFree(s->NoiseTable, 256);
  MemFree(s, sizeof(PaletteSurface));
}

void SelectWindowPaletteInto(PaletteSurface* s) {
  HPALETTE palette = CurrentWindowPalette();
  // The old palette handles then stay null, and the release skips restoring them.
  if (palette == nullptr) return;
  s->OldPalette = SelectPalette(s->OwnDC, palette, FALSE);
  // Resets the palette's mapping, so RealizePalette maps its entries to the system palette afresh.
  UnrealizeObject(reinterpret_cast<HGDIOBJ>(palette));
  RealizePalette(s->OwnDC);
  s->OldMemoryPalette = SelectPalette(s->MemoryDC, palette, FALSE);
}

}  // namespace

void BeginSurfaceRow(void* /*surface*/, int /*row*/, int /*unused*/) {}

void* OpenPaletteSurface(ViewState* view, DisplayRecord* record) {
  auto* s = static_cast<PaletteSurface*>(MemAlloc(sizeof(PaletteSurface), 0));
  if (s == nullptr) return nullptr;
  const DisplaySettings& settings = record->Settings;
  s->BandDepth = 8;
  s->DestLeft = settings.DestLeft;
  s->DestTop = settings.DestTop;
  // A client rectangle starts at 0, so its right edge is also its width.
  s->BandWidth = settings.DestRight;
  s->BlockWidth = settings.BlockWidth;
  s->BlockHeight = settings.BlockHeight;
  s->View = view;
  s->Window = view->Window;
  // A band 637 pixels wide gets a stride of 640.
  s->Stride = static_cast<std::int16_t>(BandStride(std::max<int>(s->BandWidth, 0)));

  s->OwnDC = GetDC(s->Window);
  s->MemoryDC = s->OwnDC != nullptr ? CreateCompatibleDC(s->OwnDC) : nullptr;
  if (s->MemoryDC == nullptr) {
    ReleasePaletteSurface(s);
    return nullptr;
  }
  SelectWindowPaletteInto(s);
  // A zero-wide band is never flushed; its bitmap only needs to exist.
  s->BandBitmap = CreateCompatibleBitmap(s->OwnDC, std::max<int>(s->Stride, 1), std::max<int>(s->BlockHeight, 1));
  if (s->BandBitmap == nullptr) {
    ReleasePaletteSurface(s);
    return nullptr;
  }
  s->OldBitmap = reinterpret_cast<HBITMAP>(SelectObject(s->MemoryDC, AsObject(s->BandBitmap)));

  const ChannelBits bits = DeriveCodePacking(s);
  SetupDither(s, record);
  // The level counts 8, 8 and 4 give one cell for each code CodeOf can produce, so they must come
  // from the same bit split as the masks.
  BuildColourLookup(s->Lookup, 1 << bits.red, 1 << bits.green, 1 << bits.blue, CurrentWindowPalette());

  s->Pixels = static_cast<std::uint8_t*>(MemAlloc(PixelBytes(s), 0));
  s->BandInfo = static_cast<BITMAPINFO*>(MemAlloc(kPaletteBandInfoBytes, 0));
  if (s->Pixels == nullptr || s->BandInfo == nullptr) {
    ReleasePaletteSurface(s);
    return nullptr;
  }
  FillBandInfo(s->BandInfo, s->Stride, s->BlockHeight);
  return s;
}

void PutPaletteSpan(void* surface, int firstColumn, int row, int lastColumn, const std::uint8_t* colour) {
  auto* s = static_cast<PaletteSurface*>(surface);
  int xs = static_cast<std::int16_t>(firstColumn * s->BlockWidth);
  // Turns block columns into device pixels, both ends included: with BlockWidth 2, columns 3 to 4
  // cover pixels 6 to 9. The clip below is to the stride, so a span may reach the padding, which
  // the blits leave out.
  int xe = static_cast<std::int16_t>((lastColumn + 1) * s->BlockWidth - 1);
  xs = std::max(xs, 0);
  xe = std::min(xe, s->Stride - 1);
  if (xe < xs) return;
  // Without a kernel the whole span has one slot, so a single lookup fills all its rows. With one,
  // each device pixel gets its own offset and its own lookup.
  if (s->Kernel == nullptr) {
    const std::uint8_t slot = s->Lookup[CodeOf(s, colour)];
    for (int r = 0; r < s->BlockHeight; ++r) std::memset(s->Pixels + r * s->Stride + xs, slot, xe - xs + 1);
    return;
  }
  std::uint8_t result[4];
  for (int r = 0; r < s->BlockHeight; ++r) {
    std::uint8_t* line = s->Pixels + r * s->Stride;
    for (int x = xs; x <= xe; ++x) {
      s->Kernel(s, x, row + r, colour, result);
      line[x] = s->Lookup[CodeOf(s, result)];
    }
  }
}

int FlushPaletteBand(void* surface, int row) {
  auto* s = static_cast<PaletteSurface*>(surface);
  // SetDIBits requires a bitmap that is not selected into a DC, so the old one takes its place
  // during the call and the band returns for the blits.
  SelectObject(s->MemoryDC, AsObject(s->OldBitmap));
  if (SetDIBits(s->OwnDC, s->BandBitmap, 0, static_cast<UINT>(s->BlockHeight), s->Pixels, s->BandInfo,
                DIB_PAL_COLORS) == 0)
    TraceMessage("1: %d", static_cast<int>(GetLastError()));
  SelectObject(s->MemoryDC, AsObject(s->BandBitmap));
  const int top = s->DestTop + row * s->BlockHeight;
  if (!BitBlt(s->OwnDC, s->DestLeft, top, s->BandWidth, s->BlockHeight, s->MemoryDC, 0, 0, SRCCOPY))
    TraceMessage("3: %d", static_cast<int>(GetLastError()));
  // Read from the view at each flush, so an off-screen DC remade between rows is picked up.
  HDC offscreen = s->View->OffscreenDC;
  if (offscreen == nullptr)
    TraceMessage("No MemoryDC");
  else if (!BitBlt(offscreen, s->DestLeft, top, s->BandWidth, s->BlockHeight, s->MemoryDC, 0, 0, SRCCOPY))
    TraceMessage("2: %d", static_cast<int>(GetLastError()));
  // Failed transfers are traced and drawing goes on; this surface never stops the output.
  return 1;
}

int ClosePaletteSurface(void* surface) {
  ReleasePaletteSurface(static_cast<PaletteSurface*>(surface));
  return 1;
}
