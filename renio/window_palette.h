// Making and giving back the window palette: the 3-3-2 cube in slot order,
// made once when the main window is created.
#pragma once

#include "platform/types.h"

// 0, or -1 when the palette could not be made (WindowPaletteState->Palette
// stays null and drawing goes on without one). Takes the whole system palette.
int CreateWindowPalette(HWND window);

// Gives the static colours back to the system, puts the displaced palette
// back and deletes the window palette.
void ReleaseWindowPalette(HWND window);
