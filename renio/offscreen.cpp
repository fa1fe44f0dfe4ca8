/*
 * Holds the client area's contents in a memory DC with its own bitmap, ready to be copied back to
 * the window. CreateOffscreen remembers the bitmap its selection displaced, and DestroyOffscreen
 * needs that to free the pair. A second CreateOffscreen overwrites the handles, so
 * DestroyOffscreen has to run before it.
 */
#include "renio/offscreen.h"

#include "platform/gdi.h"
#include "platform/user.h"
#include "renio/view_state.h"

namespace {

HGDIOBJ AsObject(HBITMAP bitmap) { return reinterpret_cast<HGDIOBJ>(bitmap); }

}  // namespace

int CreateOffscreen(ViewState* view) {
  HDC windowDC = GetDC(view->Window);
  if (windowDC == nullptr) return 0;
  view->OffscreenDC = CreateCompatibleDC(windowDC);
  if (view->OffscreenDC == nullptr) {
    ReleaseDC(view->Window, windowDC);
    return 0;
  }
  const int width = view->Settings->ClientWidth, height = view->Settings->ClientHeight;
  // Made from the window's DC because a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with that would be monochrome too.
  view->OffscreenBitmap = CreateCompatibleBitmap(windowDC, width, height);
  if (view->OffscreenBitmap == nullptr) {
    DeleteDC(view->OffscreenDC);
    view->OffscreenDC = nullptr;
    ReleaseDC(view->Window, windowDC);
    return 0;
  }
  view->DisplacedBitmap = reinterpret_cast<HBITMAP>(SelectObject(view->OffscreenDC, AsObject(view->OffscreenBitmap)));
  RECT client = {0, 0, width, height};
  FillRect(view->OffscreenDC, &client, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(view->Window, windowDC);
  return 1;
}

void DestroyOffscreen(ViewState* view) {
  // A bitmap cannot be deleted while selected into a DC, so the displaced one goes back first.
  if (view->OffscreenDC != nullptr && view->DisplacedBitmap != nullptr)
    SelectObject(view->OffscreenDC, AsObject(view->DisplacedBitmap));
  if (view->OffscreenBitmap != nullptr) DeleteObject(AsObject(view->OffscreenBitmap));
  if (view->OffscreenDC != nullptr) DeleteDC(view->OffscreenDC);
  view->OffscreenDC = nullptr;
  view->OffscreenBitmap = nullptr;
  view->DisplacedBitmap = nullptr;
}

void CopyOffscreenToWindow(ViewState* view) {
  if (view->OffscreenDC == nullptr || view->WindowDC == nullptr) return;
  BitBlt(view->WindowDC, 0, 0, view->Settings->ClientWidth, view->Settings->ClientHeight, view->OffscreenDC, 0, 0,
         SRCCOPY);
}
