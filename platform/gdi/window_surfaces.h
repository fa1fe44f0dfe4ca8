// Each window's framebuffer: what the window shows, in the display's format,
// and its own DC when its class asks for one.
#pragma once

#include "platform/gdi/pixel_formats.h"
#include "platform/types.h"

namespace platform::gdi {

struct WindowSurface {
  Surface surface;
  HDC ownDc = nullptr;
  unsigned long stamp = 0;  // last change of its pixels
  // What changed since the backend last presented, and the system palette
  // it was presented through.
  RECT damage{};
  unsigned long paletteShown = 0;
};

WindowSurface* FindWindowSurface(HWND window);
// Also makes the surface of a window the core knows but GDI has not seen yet.
WindowSurface* EnsureWindowSurface(HWND window);
// Marks the rectangle (surface coordinates, end exclusive) as changed; it is
// clipped to the surface first.
void NoteWindowDrawn(HWND window, long long left, long long top, long long right, long long bottom);
void ResetWindowSurfaces();

}  // namespace platform::gdi
