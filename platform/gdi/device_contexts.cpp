/*
 * Creates, hands out and destroys device contexts, and resolves what a window DC draws on. GetDC
 * and CreateCompatibleDC fill in a DeviceContext and pass it to NewDc, which selects the default
 * objects and counts their use; ReleaseDC and DeleteDC end in DestroyDc, which lowers the counts
 * before the slot is freed. A window with its own DC keeps the handle in its surface's ownDc, so
 * that DC outlives ReleaseDC and the next GetDC returns it again.
 */
#include "platform/gdi/device_contexts.h"

#include "platform/core/window_surface.h"
#include "platform/gdi/window_surfaces.h"
#include "platform/kernel.h"

namespace platform::gdi {

// Replaces whatever brush and palette the caller set. The selection counts raised here are lowered
// by DestroyDc, so the two must change together.
HDC NewDc(const DeviceContext& dc) {
  if (!ObjectCreationAllowed()) return nullptr;
  DeviceContext made = dc;
  if (made.kind == DcKind::Memory) made.bitmap = DefaultBitmap();
  made.brush = DefaultBrush();
  made.palette = DefaultPalette();
  ++FindBrush(made.brush)->selections;
  ++FindPalette(made.palette)->selections;
  return ToHandle<HDC>(DeviceContexts().Add(made));
}

void DestroyDc(std::uintptr_t handle) {
  DeviceContext* dc = DeviceContexts().Find(handle);
  if (dc == nullptr) return;
  // The bitmap is let go only if it names this handle as its holder; a mark left by another DC
  // stays.
  if (Bitmap* bitmap = FindBitmap(dc->bitmap); bitmap != nullptr && bitmap->selectedInto == handle)
    bitmap->selectedInto = 0;
  if (Brush* brush = FindBrush(dc->brush)) --brush->selections;
  if (Palette* palette = FindPalette(dc->palette)) --palette->selections;
  if (dc->ownedByWindow)
    if (WindowSurface* surface = FindWindowSurface(dc->window); surface != nullptr && HandleValue(surface->ownDc) == handle)
      surface->ownDc = nullptr;
  // This comes last because dc points into the slot that Remove resets.
  DeviceContexts().Remove(handle);
}

// For any DC but a window's both members are null, so there is no surface to draw on and NoteDrawn
// does nothing.
DrawTarget WindowDrawTarget(const DeviceContext& dc) {
  if (dc.kind != DcKind::Window) return {};
  WindowSurface* surface = EnsureWindowSurface(dc.window);
  return {surface == nullptr ? nullptr : &surface->surface, dc.window};
}

void NoteDrawn(const DrawTarget& target, long long left, long long top, long long right, long long bottom) {
  if (target.window != nullptr) NoteWindowDrawn(target.window, left, top, right, bottom);
}

ColourTarget RememberColours(const DeviceContext& dc, PixelFormat format) {
  ColourTarget target(format, dc.palette);
  // Taken after the lookup: working out a fallback mapping moves the stamp.
  dc.colours = ColourMemo{MappingStamp(), CurrentDisplayKind(), format, dc.palette, target.Palette(),
                          target.PaletteObject(), target.ToSystem()};
  return target;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HDC GetDC(HWND window) {
  if (window == nullptr) {
    DeviceContext screen;
    screen.kind = DcKind::Screen;
    screen.format = CurrentDisplayFormat();
    return NewDc(screen);
  }
  WindowSurface* surface = platform::detail::WindowExists(window) ? EnsureWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  DeviceContext dc;
  dc.kind = DcKind::Window;
  dc.window = window;
  dc.format = surface->surface.format;
  if (!platform::detail::WindowHasOwnDC(window)) return NewDc(dc);
  // The stored handle is looked up again, so one whose DC is gone leads to a new DC instead of
  // being returned.
  if (surface->ownDc != nullptr && FindDc(surface->ownDc) != nullptr) return surface->ownDc;
  dc.ownedByWindow = true;
  surface->ownDc = NewDc(dc);
  return surface->ownDc;
}

int ReleaseDC(HWND window, HDC dc) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) return 0;
  bool screen = context->kind == DcKind::Screen && window == nullptr;
  bool ofWindow = context->kind == DcKind::Window && context->window == window;
  // Memory DCs fail both tests, as does a window DC given back with a different window.
  if (!screen && !ofWindow) return 0;
  if (!context->ownedByWindow) DestroyDc(HandleValue(dc));
  return 1;
}

HDC CreateCompatibleDC(HDC dc) {
  DeviceContext made;
  made.kind = DcKind::Memory;
  made.format = CurrentDisplayFormat();
  if (dc != nullptr) {
    DeviceContext* like = FindDc(dc);
    if (like == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    // A selected bitmap that is not a stock one decides the format ahead of the DC's own.
    made.format = like->format;
    if (Bitmap* bitmap = FindBitmap(like->bitmap); bitmap != nullptr && !bitmap->stock)
      made.format = bitmap->surface.format;
  }
  return NewDc(made);
}

BOOL DeleteDC(HDC dc) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (context->kind == DcKind::Window) return FALSE;  // window DCs go back through ReleaseDC
  DestroyDc(HandleValue(dc));
  return TRUE;
}

int SetStretchBltMode(HDC dc, int mode) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int previous = context->stretchMode;
  context->stretchMode = mode;
  return previous;
}

int GetStretchBltMode(HDC dc) {
  DeviceContext* context = FindDc(dc);
  return context == nullptr ? 0 : context->stretchMode;
}
