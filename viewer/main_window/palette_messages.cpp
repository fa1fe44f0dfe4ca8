/*
 * Maps the window's palette onto the system palette and, if that changed entries, repaints from
 * the off-screen copy by lending View the DC obtained here.
 */
#include "viewer/main_window/palette_messages.h"

#include "exec/report.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "renio/offscreen.h"
#include "viewer/main_window/drawing_guard.h"
#include "viewer/state.h"

LRESULT RealizeWindowPalette(HWND window) {
  HDC dc = GetDC(window);
  HPALETTE palette = WindowPaletteState != nullptr ? WindowPaletteState->Palette : nullptr;
  HPALETTE previous = SelectPalette(dc, palette, FALSE);
  if (previous == nullptr) TraceMessage("SelectPalette failed");
  // The count of entries now mapped differently. At 0 the pixels on screen still match their
  // colours and no repaint is needed.
  UINT remapped = RealizePalette(dc);
  if (previous != nullptr) SelectPalette(dc, previous, FALSE);
  if (remapped != 0 && !IsIconic(window)) {
    // A running drawing keeps the DC it draws with.
    HDC drawingDC = View.WindowDC;
    View.WindowDC = dc;
    CopyOffscreenToWindow(&View);
    if (DrawingInProgress()) View.WindowDC = drawingDC;
  }
  ReleaseDC(window, dc);
  return static_cast<LRESULT>(remapped);
}
