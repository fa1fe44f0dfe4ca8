// What the main window keeps for drawing and repainting, and the
// program-wide values a drawing reads. The viewer owns and sets all of them;
// they are defined in renio because the drawing code reads them.
#pragma once

#include <cstdint>

#include "platform/gdi.h"
#include "renio/display_settings.h"

struct Picture;

struct ViewSettings {
  std::int16_t ClientWidth;  // stored at each size change
  std::int16_t ClientHeight;
  DisplaySettings Display;  // Columns and Rows follow the client size
};

// One per program.
struct ViewState {
  ViewSettings* Settings;
  HWND Window;             // the main window
  HDC WindowDC;            // the window's DC for the current drawing or paint
  HDC OffscreenDC;         // holds the copy of the window contents; null when none
  HBITMAP OffscreenBitmap;  // ClientWidth x ClientHeight, selected into OffscreenDC
  HBITMAP DisplacedBitmap;  // selected back into OffscreenDC before deletion
  // The client is the whole screen: the picture keeps its size at the top
  // left, never stretched, and the rest has the window's colour.
  bool FullScreen;
};

extern Picture* CurrentPicture;  // the picture to draw; null draws nothing
extern int Scale;                // 1 to 4: the window shows the picture divided by it
extern int PaletteDevice;        // 1 when the display has a palette of exactly 256 entries
extern int OutputAbort;          // set by the space key: the drawing ends after its row
extern HWND InfoWindow;          // the information window while it is open, else null

// Sent to InfoWindow before each drawing so it shows the new picture's facts.
constexpr UINT RefreshMessage = 0x0400;  // WM_USER

// Sets PaletteDevice from the window's device capabilities.
void ClassifyPaletteDevice(HWND window);
