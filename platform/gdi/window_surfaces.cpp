#include "platform/gdi/window_surfaces.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/window_surface.h"
#include "platform/gdi/device_contexts.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/system_palette.h"

namespace platform::gdi {
namespace {

// Node-based, so a surface stays where it is while other windows come and go.
std::unordered_map<HWND, WindowSurface> surfaces;
unsigned long lastStamp = 0;  // never reset, so generations only grow

// A window larger than a surface may be shows only what fits.
void FitSize(PixelFormat format, int* width, int* height) {
  *width = std::clamp(*width, 0, kMaxSurfaceSide);
  *height = std::clamp(*height, 0, kMaxSurfaceSide);
  std::size_t rowBytes = static_cast<std::size_t>(*width) * BytesPerPixel(format);
  if (rowBytes > 0 && rowBytes * *height > kMaxSurfaceBytes) *height = static_cast<int>(kMaxSurfaceBytes / rowBytes);
}

WindowSurface& MakeWindowSurface(HWND window, int width, int height) {
  WindowSurface& entry = surfaces[window];
  PixelFormat format = CurrentDisplayFormat();
  FitSize(format, &width, &height);
  if (!MakeSurface(&entry.surface, format, width, height)) MakeSurface(&entry.surface, format, 0, 0);
  entry.stamp = ++lastStamp;
  return entry;
}

}  // namespace

WindowSurface* FindWindowSurface(HWND window) {
  auto found = surfaces.find(window);
  return found == surfaces.end() ? nullptr : &found->second;
}

WindowSurface* EnsureWindowSurface(HWND window) {
  if (WindowSurface* surface = FindWindowSurface(window)) return surface;
  int width = 0, height = 0;
  if (window == nullptr || !detail::WindowExists(window)) return nullptr;
  detail::WindowClientSize(window, &width, &height);
  return &MakeWindowSurface(window, width, height);
}

void NoteWindowDrawn(HWND window) {
  if (WindowSurface* surface = FindWindowSurface(window)) surface->stamp = ++lastStamp;
}

void ResetWindowSurfaces() { surfaces.clear(); }

}  // namespace platform::gdi

namespace platform::detail {

using namespace platform::gdi;

void CreateWindowSurface(HWND window, int width, int height) {
  if (FindWindowSurface(window) != nullptr) {
    ResizeWindowSurface(window, width, height);
    return;
  }
  MakeWindowSurface(window, width, height);
}

void ResizeWindowSurface(HWND window, int width, int height) {
  WindowSurface* entry = FindWindowSurface(window);
  if (entry == nullptr) {
    MakeWindowSurface(window, width, height);
    return;
  }
  FitSize(entry->surface.format, &width, &height);
  if (width == entry->surface.width && height == entry->surface.height) return;
  if (!ResizeSurface(&entry->surface, width, height)) return;  // keeps the old pixels
  entry->stamp = ++lastStamp;
}

void DestroyWindowSurface(HWND window) {
  std::vector<std::uintptr_t> dcs;
  DeviceContexts().ForEach([&](std::uintptr_t handle, DeviceContext& dc) {
    if (dc.kind == DcKind::Window && dc.window == window) dcs.push_back(handle);
  });
  for (std::uintptr_t handle : dcs) DestroyDc(handle);
  surfaces.erase(window);
}

bool ReadWindowRgb(HWND window, int* width, int* height, std::vector<unsigned char>* rgb) {
  WindowSurface* entry = EnsureWindowSurface(window);
  if (entry == nullptr) return false;
  const Surface& s = entry->surface;
  *width = s.width;
  *height = s.height;
  rgb->resize(static_cast<std::size_t>(s.width) * s.height * 3);
  const std::uint32_t* table = SystemPackedTable();
  for (int y = 0; y < s.height; ++y)
    RowToRgb(s.Row(y), s.format, s.width, table, rgb->data() + static_cast<std::size_t>(y) * s.width * 3);
  return true;
}

unsigned long WindowSurfaceGeneration(HWND window) {
  WindowSurface* entry = FindWindowSurface(window);
  unsigned long own = entry == nullptr ? 0 : entry->stamp;
  return own + SystemPaletteStamp();
}

}  // namespace platform::detail
