/*
 * Turns device pixels back into RGB, and makes, resizes and fills the surfaces that hold them. The
 * display kind picks a format, and the format fixes how many bytes a pixel takes, from which the
 * row sizes and offsets follow. ResizeSurface allocates through MakeSurface, so the same size
 * limits hold for both. The 5-6-5 rows are read through a table built here, the index formats
 * through a palette table the caller passes in.
 */
#include "platform/gdi/pixel_formats.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace platform::gdi {

// ConvertRow copies PackedBytes words straight to memory; red is their low byte and comes first
// only in little-endian order.
static_assert(std::endian::native == std::endian::little, "packed colours are stored as R, G, B bytes");

PixelFormat FormatOfDisplay(DisplayKind kind) {
  switch (kind) {
    case DisplayKind::HiColor: return PixelFormat::Rgb565;
    case DisplayKind::Palette256: return PixelFormat::Index8;
    case DisplayKind::Palette16: return PixelFormat::Index4;
    default: return PixelFormat::Rgb24;
  }
}

PixelFormat CurrentDisplayFormat() { return FormatOfDisplay(CurrentDisplayKind()); }

// Index4 counts as 4 bits here although a surface stores it in a whole byte, so offsets into a
// surface must use BytesPerPixel.
int BitsPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::Rgb24: return 24;
    case PixelFormat::Rgb565: return 16;
    case PixelFormat::Index8: return 8;
    default: return 4;
  }
}

namespace {

// The sides are checked first, which keeps the product small enough for its type. A 10000 by 10000
// surface needs 300,000,000 bytes in Rgb24, over the limit of 268,435,456, but passes in Index8.
// Zero sides are allowed.
bool SizeAllowed(PixelFormat format, int width, int height) {
  if (width < 0 || height < 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return false;
  return static_cast<std::size_t>(width) * height * BytesPerPixel(format) <= kMaxSurfaceBytes;
}

}  // namespace

bool MakeSurface(Surface* surface, PixelFormat format, int width, int height) {
  if (!SizeAllowed(format, width, height)) return false;
  try {
    // Allocated apart and swapped in, so that when memory runs out the surface keeps its old
    // pixels and size.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * BytesPerPixel(format), 0);
    surface->pixels.swap(pixels);
  } catch (const std::bad_alloc&) {
    return false;
  }
  surface->width = width;
  surface->height = height;
  surface->format = format;
  return true;
}

bool ResizeSurface(Surface* surface, int width, int height) {
  if (width == surface->width && height == surface->height) return true;
  Surface resized;
  if (!MakeSurface(&resized, surface->format, width, height)) return false;
  // The strides differ when the width changes, so rows are copied one by one. From 4 by 4 to 6 by
  // 2 in Rgb24, 2 rows of 12 bytes are kept.
  int rows = std::min(height, surface->height);
  std::size_t bytes = static_cast<std::size_t>(std::min(width, surface->width)) * surface->PixelBytes();
  for (int y = 0; y < rows && bytes > 0; ++y) std::memcpy(resized.Row(y), surface->Row(y), bytes);
  *surface = std::move(resized);
  return true;
}

namespace {

// Every 5-6-5 value's colour, made once.
const std::uint32_t* HiColorTable() {
  // Made on the first call, so the 256 KB are not spent while no 5-6-5 row is converted.
  static const std::vector<std::uint32_t> table = [] {
    std::vector<std::uint32_t> made(65536);
    for (std::uint32_t v = 0; v < 65536; ++v) made[v] = PackedBytes(UnpackRgb565(v));
    return made;
  }();
  return table.data();
}

// Each pixel's 4 packed bytes are stored at once and the next pixel
// overwrites the fourth; the row's last pixel gets exactly 3.
template <typename Lookup>
void ConvertRow(int count, std::uint8_t* out, Lookup lookup) {
  // The last pixel is written outside the loop, so an empty row must leave before it.
  if (count <= 0) return;
  int x = 0;
  for (; x + 1 < count; ++x, out += 3) {
    std::uint32_t packed = lookup(x);
    std::memcpy(out, &packed, 4);
  }
  // For 3 pixels the loop writes bytes 0 to 3 and 3 to 6, and this writes 6 to 8: 9 bytes, none
  // past the row.
  std::uint32_t last = lookup(x);
  std::memcpy(out, &last, 3);
}

}  // namespace

void RowToRgb(const std::uint8_t* row, PixelFormat format, int count, const std::uint32_t* systemPacked,
              std::uint8_t* out) {
  switch (format) {
    case PixelFormat::Rgb24: std::memcpy(out, row, static_cast<std::size_t>(count) * 3); return;
    case PixelFormat::Rgb565: {
      const std::uint32_t* table = HiColorTable();
      ConvertRow(count, out, [&](int x) { return table[row[2 * x] | (row[2 * x + 1] << 8)]; });
      return;
    }
    default: ConvertRow(count, out, [&](int x) { return systemPacked[row[x]]; }); return;
  }
}

Rgb DeviceValueToRgb(PixelFormat format, DeviceValue value, const std::uint32_t* systemPacked) {
  switch (format) {
    case PixelFormat::Rgb24: return value & 0xFFFFFF;
    case PixelFormat::Rgb565: return UnpackRgb565(value);
    default: {
      std::uint32_t packed = systemPacked[value & 0xFF];
      // PackedBytes has red in the low byte and Rgb has it in the high one, so the packed red
      // 0x0000FF becomes 0xFF0000.
      return MakeRgb(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
    }
  }
}

}  // namespace platform::gdi

namespace platform::gdi {

void FillArea(Surface* surface, int left, int top, int right, int bottom, DeviceValue value) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, surface->width);
  bottom = std::min(bottom, surface->height);
  // Also catches rectangles that are empty, reversed or wholly off the surface, before a pointer
  // is formed.
  if (left >= right || top >= bottom) return;
  int bytes = surface->PixelBytes();
  std::size_t span = static_cast<std::size_t>(right - left) * bytes;
  std::uint8_t* first = surface->Row(top) + static_cast<std::size_t>(left) * bytes;
  if (bytes == 1) {
    std::memset(first, static_cast<int>(value & 0xFF), span);
  } else {
    for (int x = 0; x < right - left; ++x) StorePixel(first + static_cast<std::size_t>(x) * bytes, surface->format, value);
  }
  // Only the top row is built pixel by pixel; the others are copies of it.
  for (int y = top + 1; y < bottom; ++y) std::memcpy(surface->Row(y) + static_cast<std::size_t>(left) * bytes, first, span);
}

}  // namespace platform::gdi
