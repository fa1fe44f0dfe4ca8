// Device contexts: what a DC draws on and through which colours.
#pragma once

#include <cstdint>

#include "platform/gdi/colour_mapping.h"
#include "platform/gdi/objects.h"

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
DrawTarget DrawTargetOf(const DeviceContext& dc);
void NoteDrawn(const DrawTarget& target);

inline ColourTarget ColoursOf(const DeviceContext& dc, PixelFormat format) { return ColourTarget(format, dc.palette); }

}  // namespace platform::gdi
