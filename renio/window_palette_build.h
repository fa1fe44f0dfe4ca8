// The palette each drawing replaces the window palette with: the picture's
// own colour table for the bitmap path, else the plain 3-3-2 cube whose
// slot number is the colour code.
#pragma once

#include "platform/gdi.h"

struct ViewState;

// Makes the new palette into WindowPaletteState->Palette and returns the one
// it replaced, for the caller to delete once no DC holds it. The picture
// palette needs useDibPalette and a CurrentDib. When the new palette cannot be
// made, the old one stays in use and null is returned.
HPALETTE BuildWindowPalette(int useDibPalette);

// Takes the window's DC into view->WindowDC and selects and realises the
// window palette there and in the off-screen DC.
void SelectWindowPalette(ViewState* view);
