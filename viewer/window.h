// The main window: its class, its procedure and what the procedure governs.
//
//   the window       class "VistrelClass" and the window itself
//   fitting          sizing the window so its client shows the picture divided by the scale
//   the procedure    every message of the main window
#pragma once

#include "platform/types.h"

// --- the window
// Registers "VistrelClass"; false when the platform refuses.
bool RegisterMainWindowClass();
// Creates the fixed-size window titled "Vistrel", half the screen in each
// direction, accepting dropped files; null when creation failed.
HWND CreateMainWindow();

// --- fitting
// Fits the window when CurrentPicture exists and the client size differs
// from its size divided by Scale.
void CheckWindowFit(HWND window);
// Sizes the window, keeping its top-left corner, unless the reduced picture
// size equals the one it was last fitted to. The width is at least SM_CXMIN.
void FitWindowToPicture(HWND window);
// The picture size divided by the scale, truncating.
void ReducedPictureSize(int* width, int* height);

// --- the procedure
LRESULT MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
