// Device contexts: what a DC draws on and through which colours.
#pragma once

#include <cstdint>

#include "platform/gdi/colour_mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/system_palette.h"

namespace platform::gdi {

// A new DC holding the stock objects; null when creation is refused.
HDC NewDc(const DeviceContext& dc);
// Gives back what the DC holds and forgets it.
void DestroyDc(std::uintptr_t handle);

// The surface a DC draws on (null for the screen), and the window to mark as
// changed after drawing on it.
struct DrawTarget {
  Surface* surface = nullptr;
  HWND window = nullptr;
};
DrawTarget WindowDrawTarget(const DeviceContext& dc);
inline DrawTarget DrawTargetOf(const DeviceContext& dc) {
  if (dc.kind == DcKind::Memory) {
    Bitmap* bitmap = FindBitmap(dc.bitmap);
    return {bitmap == nullptr ? nullptr : &bitmap->surface, nullptr};
  }
  return WindowDrawTarget(dc);
}
// Marks what a drawing touched on a window (end exclusive; clipped later).
void NoteDrawn(const DrawTarget& target, long long left, long long top, long long right, long long bottom);

ColourTarget RememberColours(const DeviceContext& dc, PixelFormat format);

// Looking the palette and its system mapping up costs more than a one-pixel
// fill, so a DC keeps what it found until any mapping may have changed.
inline ColourTarget ColoursOf(const DeviceContext& dc, PixelFormat format) {
  const ColourMemo& memo = dc.colours;
  if (memo.stamp == MappingStamp() && memo.format == format && memo.selected == dc.palette &&
      memo.kind == CurrentDisplayKind())
    return ColourTarget(format, memo.used, memo.palette, memo.toSystem);
  return RememberColours(dc, format);
}

}  // namespace platform::gdi
