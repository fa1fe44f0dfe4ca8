// What tests see of GDI: pixels as presented, the system palette, live
// objects, and creation failures on request.
#include "platform/core/window_surface.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/system_palette.h"
#include "platform/gdi/window_surfaces.h"
#include "platform/testing.h"

namespace platform::testing {

using namespace platform::gdi;

bool ReadWindowPixels(HWND window, int* width, int* height, std::vector<unsigned char>* rgb) {
  return platform::ReadWindowPixels(window, width, height, rgb);
}

bool ReadBitmapPixels(HBITMAP bitmap, int* width, int* height, std::vector<unsigned char>* rgb) {
  Bitmap* found = FindBitmap(bitmap);
  if (found == nullptr) return false;
  const Surface& s = found->surface;
  *width = s.width;
  *height = s.height;
  rgb->resize(static_cast<std::size_t>(s.width) * s.height * 3);
  for (int y = 0; y < s.height; ++y)
    RowToRgb(s.Row(y), s.format, s.width, SystemPackedTable(), rgb->data() + static_cast<std::size_t>(y) * s.width * 3);
  return true;
}

std::vector<unsigned char> SystemPaletteRgb() {
  const SystemPalette& system = CurrentSystemPalette();
  std::vector<unsigned char> rgb;
  for (int i = 0; i < system.size; ++i)
    for (unsigned channel : {RedOf(system.colours[i]), GreenOf(system.colours[i]), BlueOf(system.colours[i])})
      rgb.push_back(static_cast<unsigned char>(channel));
  return rgb;
}

GdiObjectCounts LiveGdiObjects() {
  GdiObjectCounts counts{DeviceContexts().Live(), 0, 0, 0};
  Bitmaps().ForEach([&](std::uintptr_t, Bitmap& b) { counts.bitmaps += b.stock ? 0 : 1; });
  Brushes().ForEach([&](std::uintptr_t, Brush& b) { counts.brushes += b.stock ? 0 : 1; });
  Palettes().ForEach([&](std::uintptr_t, Palette& p) { counts.palettes += p.stock ? 0 : 1; });
  return counts;
}

void FailGdiCreation(int nth, bool every) { FailObjectCreations(nth, every); }

void ResetGdi() {
  ResetWindowSurfaces();
  ResetObjects();
  ResetSystemPalette();
}

}  // namespace platform::testing
