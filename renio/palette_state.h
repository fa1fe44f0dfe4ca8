// The window's one logical palette and what it displaced, with the display
// element colours saved when it was made.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

constexpr int kSavedSysColorCount = 21;

struct PaletteState {
  HPALETTE Palette;          // the palette in use; null until made or when making it failed
  HPALETTE PreviousPalette;  // what the window's DC held before Palette was first selected
  std::int32_t SavedSysColorIndex[kSavedSysColorCount];
  COLORREF SavedSysColor[kSavedSysColorCount];
};

// The main window allocates its PaletteState when it is created and points
// this at it; every palette operation of the drawing goes through it. Null:
// no palette state, and drawing goes on with whatever the DCs hold.
extern PaletteState* WindowPaletteState;
