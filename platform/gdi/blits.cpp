// BitBlt: rectangles copied between DC surfaces, or filled by the raster
// operations that need no source.
#include <algorithm>
#include <cstring>

#include "platform/gdi/device_contexts.h"
#include "platform/gdi/system_palette.h"
#include "platform/kernel.h"

using namespace platform::gdi;

namespace {

struct Rect {
  long long left, top, width, height;
};

// Cuts the destination rectangle and its source together so both lie on
// their surfaces.
bool ClipTogether(Rect* dest, long long* xSource, long long* ySource, const Surface& to, const Surface& from) {
  long long shiftLeft = std::max({0LL, -dest->left, -*xSource});
  long long shiftTop = std::max({0LL, -dest->top, -*ySource});
  dest->left += shiftLeft;
  *xSource += shiftLeft;
  dest->width -= shiftLeft;
  dest->top += shiftTop;
  *ySource += shiftTop;
  dest->height -= shiftTop;
  dest->width = std::min({dest->width, to.width - dest->left, from.width - *xSource});
  dest->height = std::min({dest->height, to.height - dest->top, from.height - *ySource});
  return dest->width > 0 && dest->height > 0;
}

void CopySameFormat(Surface& to, const Rect& dest, const Surface& from, long long xSource, long long ySource) {
  int bytes = to.PixelBytes();
  std::size_t span = static_cast<std::size_t>(dest.width) * bytes;
  bool upwards = &to == &from && dest.top > ySource;  // overlapping rows copied from the far end
  for (long long k = 0; k < dest.height; ++k) {
    long long i = upwards ? dest.height - 1 - k : k;
    std::memmove(to.Row(static_cast<int>(dest.top + i)) + static_cast<std::size_t>(dest.left) * bytes,
                 from.Row(static_cast<int>(ySource + i)) + static_cast<std::size_t>(xSource) * bytes, span);
  }
}

// Surfaces of two formats meet through RGB.
void CopyConverting(Surface& to, const Rect& dest, ColourTarget& colours, const Surface& from, long long xSource,
                    long long ySource) {
  const std::uint32_t* systemPacked = SystemPackedTable();
  int toBytes = to.PixelBytes(), fromBytes = from.PixelBytes();
  for (long long i = 0; i < dest.height; ++i) {
    std::uint8_t* out = to.Row(static_cast<int>(dest.top + i)) + static_cast<std::size_t>(dest.left) * toBytes;
    const std::uint8_t* in = from.Row(static_cast<int>(ySource + i)) + static_cast<std::size_t>(xSource) * fromBytes;
    for (long long j = 0; j < dest.width; ++j, out += toBytes, in += fromBytes)
      StorePixel(out, to.format, colours.FromRgb(DeviceValueToRgb(from.format, LoadPixel(in, from.format), systemPacked)));
  }
}

BOOL Fill(const DeviceContext& dc, const DrawTarget& target, const Rect& dest, DWORD rop) {
  ColourTarget colours = ColoursOf(dc, target.surface->format);
  DeviceValue value;
  if (rop == PATCOPY) {
    Brush* brush = FindBrush(dc.brush);
    if (brush == nullptr) return FALSE;
    if (brush->hollow) return TRUE;
    value = colours.FromColorref(brush->colour);
  } else {
    value = colours.FromRgb(rop == WHITENESS ? 0xFFFFFF : 0);
  }
  int left = static_cast<int>(std::clamp<long long>(dest.left, -1, target.surface->width));
  int top = static_cast<int>(std::clamp<long long>(dest.top, -1, target.surface->height));
  int right = static_cast<int>(std::clamp<long long>(dest.left + dest.width, -1, target.surface->width));
  int bottom = static_cast<int>(std::clamp<long long>(dest.top + dest.height, -1, target.surface->height));
  FillPixels(target.surface, left, top, right, bottom, value);
  NoteDrawn(target, left, top, right, bottom);
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop) {
  DeviceContext* to = FindDc(dest);
  if (to == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  bool needsSource = rop == SRCCOPY;
  if (!needsSource && rop != PATCOPY && rop != BLACKNESS && rop != WHITENESS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawTarget target = DrawTargetOf(*to);
  if (target.surface == nullptr) return FALSE;
  Rect rect{x, y, width, height};
  if (width <= 0 || height <= 0) return TRUE;
  if (!needsSource) return Fill(*to, target, rect, rop);
  DeviceContext* from = FindDc(source);
  if (from == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  DrawTarget origin = DrawTargetOf(*from);
  if (origin.surface == nullptr) return FALSE;
  long long sx = xSource, sy = ySource;
  if (!ClipTogether(&rect, &sx, &sy, *target.surface, *origin.surface)) return TRUE;
  if (target.surface->format == origin.surface->format) {
    CopySameFormat(*target.surface, rect, *origin.surface, sx, sy);
  } else {
    ColourTarget colours = ColoursOf(*to, target.surface->format);
    CopyConverting(*target.surface, rect, colours, *origin.surface, sx, sy);
  }
  NoteDrawn(target, rect.left, rect.top, rect.left + rect.width, rect.top + rect.height);
  return TRUE;
}
