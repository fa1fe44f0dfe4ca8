#include "renio/show_picture.h"

#include "platform/gdi.h"
#include "platform/user.h"
#include "renio/display_driver.h"
#include "renio/packed_dib.h"
#include "renio/view_state.h"
#include "renio/window_palette_build.h"
#include "resio/picture.h"

namespace {

bool drawing = false;
bool drawAgain = false;

void DeletePalette(HPALETTE palette) {
  if (palette != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(palette));
}

bool TakesDibPath(const Picture* picture) {
  return PaletteDevice && picture->Depth == 8 && picture->ColourCount > 0 && picture->ColourTable != nullptr;
}

void DrawDib(ViewState* view, const PackedDib* dib) {
  const BITMAPINFOHEADER& header = dib->Header->bmiHeader;
  const DisplaySettings& display = view->Settings->Display;
  const bool ownSize = display.Columns == header.biWidth && display.Rows == header.biHeight;
  if (Scale <= 1 && ownSize) {
    SetDIBitsToDevice(view->WindowDC, 0, 0, static_cast<DWORD>(header.biWidth), static_cast<DWORD>(header.biHeight), 0,
                      0, 0, static_cast<UINT>(header.biHeight), dib->Bits, dib->Header, DIB_RGB_COLORS);
  } else {
    SetStretchBltMode(view->WindowDC, COLORONCOLOR);
    StretchDIBits(view->WindowDC, 0, 0, display.Columns, display.Rows, 0, 0, header.biWidth, header.biHeight,
                  dib->Bits, dib->Header, DIB_RGB_COLORS, SRCCOPY);
  }
  if (view->OffscreenDC != nullptr) {
    SetStretchBltMode(view->OffscreenDC, COLORONCOLOR);
    StretchDIBits(view->OffscreenDC, 0, 0, display.Columns, display.Rows, 0, 0, header.biWidth, header.biHeight,
                  dib->Bits, dib->Header, DIB_RGB_COLORS, SRCCOPY);
  }
}

// One drawing of the current picture; false when it could not be converted.
bool DrawOnce(ViewState* view, const Picture* picture) {
  if (TakesDibPath(picture)) {
    FreeDib(CurrentDib);
    CurrentDib = ConvertPictureToDib(view->Window, picture);
    if (CurrentDib == nullptr) return false;
    HPALETTE replaced = BuildWindowPalette(1);
    SelectWindowPalette(view);
    DeletePalette(replaced);
    DrawDib(view, CurrentDib);
    return true;
  }
  FreeDib(CurrentDib);
  CurrentDib = nullptr;
  HPALETTE replaced = BuildWindowPalette(0);
  SelectWindowPalette(view);
  DeletePalette(replaced);
  RunDisplay(view);
  return true;
}

}  // namespace

void ShowCurrentPicture(ViewState* view) {
  if (drawing) {
    // Called from a message pumped between rows: the running drawing must not
    // lose its palette or DCs, so it stops after its row and then draws again.
    drawAgain = true;
    OutputAbort = 1;
    return;
  }
  drawing = true;
  do {
    drawAgain = false;
    const Picture* picture = CurrentPicture;
    if (picture == nullptr) break;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    if (InfoWindow != nullptr) SendMessageA(InfoWindow, RefreshMessage, 0, 0);
    if (!DrawOnce(view, picture)) {
      SetCursor(previous);
      MessageBoxA(view->Window, "Error in conversion", "Vistrel", MB_OK | MB_ICONERROR);
      continue;  // a show request that came during the box still gets its drawing
    }
    SetCursor(previous);
    ReleaseDC(view->Window, view->WindowDC);
  } while (drawAgain);
  drawing = false;
  drawAgain = false;
}
