#include "renio/show_picture.h"

#include <algorithm>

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

// The rows or columns of the picture the client shows along one side: all
// of them stretched over the client when it is at least the picture divided
// by the scale (a narrow picture's window is wider), else the first ones at
// the scale, as far as the client reaches (a window held to the screen).
// Full screen keeps the picture at the scale wherever the client is larger.
struct SourceSpan {
  int first;
  int count;
};

SourceSpan ShownSpan(int pictureExtent, int clientExtent, int scale, bool keepSize) {
  if (clientExtent >= pictureExtent / scale) {
    if (!keepSize) return {0, pictureExtent};
    return {0, pictureExtent / scale * scale};
  }
  return {0, clientExtent * scale};
}

// Full screen: what the picture does not cover has the window's colour.
void FillBeyond(HDC dc, const DisplaySettings& display, int columns, int rows) {
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  RECT right{columns, 0, display.Columns, display.Rows};
  RECT below{0, rows, columns, display.Rows};
  if (right.left < right.right) FillRect(dc, &right, brush);
  if (below.top < below.bottom) FillRect(dc, &below, brush);
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

void DrawDib(ViewState* view, const PackedDib* dib) {
  const BITMAPINFOHEADER& header = dib->Header->bmiHeader;
  const DisplaySettings& display = view->Settings->Display;
  const bool ownSize = display.Columns == header.biWidth && display.Rows == header.biHeight;
  const int scale = Scale < 1 ? 1 : Scale;
  const SourceSpan across = ShownSpan(header.biWidth, display.Columns, scale, view->FullScreen);
  SourceSpan down = ShownSpan(header.biHeight, display.Rows, scale, view->FullScreen);
  // The DIB is bottom-up: its source rectangle is counted from the last row.
  down.first = header.biHeight - down.first - down.count;
  int columns = display.Columns;
  int rows = display.Rows;
  if (view->FullScreen) {
    columns = std::min(columns, across.count / scale);
    rows = std::min(rows, down.count / scale);
  }
  auto stretch = [&](HDC dc) {
    SetStretchBltMode(dc, COLORONCOLOR);
    if (columns > 0 && rows > 0)
      StretchDIBits(dc, 0, 0, columns, rows, across.first, down.first, across.count, down.count, dib->Bits,
                    dib->Header, DIB_RGB_COLORS, SRCCOPY);
    if (view->FullScreen) FillBeyond(dc, display, columns, rows);
  };
  if (Scale <= 1 && ownSize) {
    SetDIBitsToDevice(view->WindowDC, 0, 0, static_cast<DWORD>(header.biWidth), static_cast<DWORD>(header.biHeight), 0,
                      0, 0, static_cast<UINT>(header.biHeight), dib->Bits, dib->Header, DIB_RGB_COLORS);
  } else {
    stretch(view->WindowDC);
  }
  if (view->OffscreenDC != nullptr) stretch(view->OffscreenDC);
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
