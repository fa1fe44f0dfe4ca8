// Solid brushes and filling rectangles with them.
#include "platform/gdi/device_contexts.h"
#include "platform/kernel.h"
#include "platform/user.h"

using namespace platform::gdi;

namespace {

// (HBRUSH)(COLOR_xxx + 1) names a system colour.
constexpr std::uintptr_t kLastSystemColourBrush = 31;

bool BrushColour(HBRUSH brush, COLORREF* colour, bool* hollow) {
  std::uintptr_t value = HandleValue(brush);
  if (value >= 1 && value <= kLastSystemColourBrush) {
    *colour = GetSysColor(static_cast<int>(value - 1));
    *hollow = false;
    return true;
  }
  Brush* found = FindBrush(brush);
  if (found == nullptr) return false;
  *colour = found->colour;
  *hollow = found->hollow;
  return true;
}

}  // namespace

HBRUSH CreateSolidBrush(COLORREF colour) {
  if (!ObjectCreationAllowed()) return nullptr;
  Brush brush;
  brush.colour = colour & 0x01FFFFFF;
  return ToHandle<HBRUSH>(Brushes().Add(brush));
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* context = FindDc(dc);
  COLORREF colour = 0;
  bool hollow = false;
  if (context == nullptr || rect == nullptr || !BrushColour(brush, &colour, &hollow)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (hollow) return 1;
  DrawTarget target = DrawTargetOf(*context);
  if (target.surface == nullptr) return 0;
  ColourTarget colours = ColoursOf(*context, target.surface->format);
  FillPixels(target.surface, rect->left, rect->top, rect->right, rect->bottom, colours.FromColorref(colour));
  NoteDrawn(target, rect->left, rect->top, rect->right, rect->bottom);
  return 1;
}
