// Sizing the window so its client area shows the picture divided by the scale.
#pragma once

#include "platform/types.h"

// Fits the window when CurrentPicture exists and the client size differs
// from its size divided by Scale.
void CheckWindowFit(HWND window);
// Sizes the window, keeping its top-left corner, unless the reduced picture
// size equals the one it was last fitted to. The width is at least SM_CXMIN.
void FitWindowToPicture(HWND window);

// The picture size divided by the scale, truncating.
void ReducedPictureSize(int* width, int* height);
