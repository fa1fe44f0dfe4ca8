#include "renio/window_palette.h"

#include <cstddef>

#include "exec/report.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "renio/colour_code.h"
#include "renio/palette_slot_order.h"
#include "renio/palette_state.h"

PaletteState* WindowPaletteState = nullptr;

namespace {

constexpr std::size_t kPaletteBytes = sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY);

void FillSlotOrderPalette(LOGPALETTE* description) {
  description->palVersion = 0x300;
  description->palNumEntries = 256;
  for (int slot = 0; slot < 256; ++slot) {
    std::uint8_t code = PaletteSlotOrder[slot];
    PALETTEENTRY& entry = description->palPalEntry[slot];
    entry.peRed = CodeRed(code);
    entry.peGreen = CodeGreen(code);
    entry.peBlue = CodeBlue(code);
    entry.peFlags = (slot >= kFirstNoCollapseSlot && slot <= kLastNoCollapseSlot) ? PC_NOCOLLAPSE : 0;
  }
}

HPALETTE MakeSlotOrderPalette() {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, kPaletteBytes);
  auto* description = static_cast<LOGPALETTE*>(block != nullptr ? GlobalLock(block) : nullptr);
  if (description == nullptr) {
    if (block != nullptr) GlobalFree(block);
    TraceMessage("No memory for palette");
    return nullptr;
  }
  FillSlotOrderPalette(description);
  HPALETTE palette = CreatePalette(description);
  GlobalUnlock(GlobalHandle(description));
  GlobalFree(block);
  if (palette == nullptr) TraceMessage("CreatePalette() failed");
  return palette;
}

}  // namespace

int CreateWindowPalette(HWND window) {
  PaletteState* state = WindowPaletteState;
  if (state == nullptr) return -1;
  state->Palette = MakeSlotOrderPalette();
  if (state->Palette == nullptr) return -1;

  HDC dc = GetDC(window);
  for (int i = 0; i < kSavedSysColorCount; ++i) {
    state->SavedSysColor[i] = GetSysColor(i);
    state->SavedSysColorIndex[i] = i;
  }
  state->PreviousPalette = SelectPalette(dc, state->Palette, FALSE);
  if (state->PreviousPalette == nullptr) TraceMessage("SelectPalette failed");
  SetSystemPaletteUse(dc, SYSPAL_NOSTATIC);
  if (!UnrealizeObject(reinterpret_cast<HGDIOBJ>(state->Palette))) TraceMessage("UnrealizeObject failed");
  UINT mapped = RealizePalette(dc);
  TraceMessage("RealizePalette returns %d ", static_cast<int>(mapped));
  ReleaseDC(window, dc);
  return 0;
}

void ReleaseWindowPalette(HWND window) {
  PaletteState* state = WindowPaletteState;
  if (state == nullptr) return;
  HDC dc = GetDC(window);
  SetSystemPaletteUse(dc, SYSPAL_STATIC);
  if (state->PreviousPalette != nullptr) {
    SelectPalette(dc, state->PreviousPalette, FALSE);
    if (!UnrealizeObject(reinterpret_cast<HGDIOBJ>(state->PreviousPalette)))
      TraceMessage("UnrealizeObject failed");
  }
  RealizePalette(dc);
  SetSysColors(kSavedSysColorCount, state->SavedSysColorIndex, state->SavedSysColor);
  if (state->Palette != nullptr) {
    DeleteObject(reinterpret_cast<HGDIOBJ>(state->Palette));
    state->Palette = nullptr;
  }
  ReleaseDC(window, dc);
}
