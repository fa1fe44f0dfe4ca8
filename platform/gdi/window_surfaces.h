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
};

WindowSurface* FindWindowSurface(HWND window);
// Also makes the surface of a window the core knows but GDI has not seen yet.
WindowSurface* EnsureWindowSurface(HWND window);
void NoteWindowDrawn(HWND window);
void ResetWindowSurfaces();

}  // namespace platform::gdi
