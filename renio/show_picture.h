// Drawing CurrentPicture into the main window and its off-screen copy: the
// one call the main window makes when it is asked to show the picture.
#pragma once

struct ViewState;

// Needs: view->Settings (client size and display block), view->Window,
// view->OffscreenDC (or null), WindowPaletteState (or null), and the
// program-wide CurrentPicture, Scale, PaletteDevice and InfoWindow
// (renio/view_state.h). An 8-bit picture with a colour table on a 256-entry
// palette display goes through a DIB with its own palette; everything else
// through the display driver with the plain 3-3-2 cube. A call made while a
// drawing is running (from a message pumped between its rows) ends that
// drawing after its row and draws again once it has ended.
void ShowCurrentPicture(ViewState* view);
