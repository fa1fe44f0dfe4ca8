#include "renio/view_state.h"

#include "platform/user.h"

Picture* CurrentPicture = nullptr;
int Scale = 1;
int PaletteDevice = 0;
int OutputAbort = 0;
HWND InfoWindow = nullptr;

void ClassifyPaletteDevice(HWND window) {
  HDC dc = GetDC(window);
  PaletteDevice = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0 && GetDeviceCaps(dc, SIZEPALETTE) == 256;
  ReleaseDC(window, dc);
}
