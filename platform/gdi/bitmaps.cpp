// Device-dependent bitmaps in the display's own format.
#include "platform/gdi/objects.h"
#include "platform/gdi/window_surfaces.h"
#include "platform/kernel.h"

using namespace platform::gdi;

namespace {

// The format of what the DC draws on: its bitmap, or its window, or the display.
PixelFormat FormatOf(const DeviceContext& dc) {
  if (dc.kind == DcKind::Memory)
    if (Bitmap* bitmap = FindBitmap(dc.bitmap); bitmap != nullptr && !bitmap->stock) return bitmap->surface.format;
  if (dc.kind == DcKind::Window)
    if (WindowSurface* surface = FindWindowSurface(dc.window)) return surface->surface.format;
  return dc.format;
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (width == 0 || height == 0) width = height = 1;  // as the platform does
  if (!ObjectCreationAllowed()) return nullptr;
  Bitmap bitmap;
  if (!MakeSurface(&bitmap.surface, FormatOf(*context), width, height)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return ToHandle<HBITMAP>(Bitmaps().Add(std::move(bitmap)));
}
