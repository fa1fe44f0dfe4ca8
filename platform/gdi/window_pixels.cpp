// A window's pixels for the program itself, as the display shows them.
#include "platform/core/window_surface.h"
#include "platform/gdi.h"
#include "platform/gdi/window_surfaces.h"

namespace platform {

bool ReadWindowPixels(HWND window, int* width, int* height, std::vector<unsigned char>* rgb) {
  if (width == nullptr || height == nullptr || rgb == nullptr) return false;
  if (gdi::FindWindowSurface(window) == nullptr && !detail::WindowExists(window)) return false;
  return detail::ReadWindowRgb(window, width, height, rgb);
}

}  // namespace platform
