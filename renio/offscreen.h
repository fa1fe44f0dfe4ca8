// The off-screen copy of the window contents, from which the window is
// repainted: remade white at every change of client size.
#pragma once

struct ViewState;

// A white ClientWidth x ClientHeight bitmap in OffscreenDC; 1, or 0 when it
// cannot be had (OffscreenDC stays null).
int CreateOffscreen(ViewState* view);
void DestroyOffscreen(ViewState* view);
// Copies the off-screen bitmap to view->WindowDC, when there is one.
void CopyOffscreenToWindow(ViewState* view);
