// How the emulated display stores a pixel, and the surfaces (window
// framebuffers and bitmaps) that hold such pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/backend.h"

namespace platform::gdi {

// Index formats hold system palette indices, one byte a pixel (palette16
// uses the values 0 to 15 only).
enum class PixelFormat : std::uint8_t { Rgb24, Rgb565, Index8, Index4 };

PixelFormat FormatOfDisplay(DisplayKind kind);
PixelFormat CurrentDisplayFormat();
inline int BytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::Rgb24: return 3;
    case PixelFormat::Rgb565: return 2;
    default: return 1;
  }
}
int BitsPerPixel(PixelFormat format);
inline bool IsIndexFormat(PixelFormat format) { return format == PixelFormat::Index8 || format == PixelFormat::Index4; }

// A colour as 0x00RRGGBB, the order the framebuffer and presentation use.
using Rgb = std::uint32_t;
constexpr Rgb MakeRgb(unsigned red, unsigned green, unsigned blue) { return (red << 16) | (green << 8) | blue; }
constexpr unsigned RedOf(Rgb c) { return (c >> 16) & 0xFF; }
constexpr unsigned GreenOf(Rgb c) { return (c >> 8) & 0xFF; }
constexpr unsigned BlueOf(Rgb c) { return c & 0xFF; }

constexpr std::uint32_t PackRgb565(unsigned red, unsigned green, unsigned blue) {
  return ((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3);
}
// Bit replication, so white stays white and black black.
constexpr Rgb UnpackRgb565(std::uint32_t value) {
  unsigned r = (value >> 11) & 31, g = (value >> 5) & 63, b = value & 31;
  return MakeRgb((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

// A device pixel value in a format: packed RGB, a 5-6-5 word, or an index.
using DeviceValue = std::uint32_t;

inline void StorePixel(std::uint8_t* at, PixelFormat format, DeviceValue value) {
  switch (format) {
    case PixelFormat::Rgb24:
      at[0] = static_cast<std::uint8_t>(value >> 16);
      at[1] = static_cast<std::uint8_t>(value >> 8);
      at[2] = static_cast<std::uint8_t>(value);
      break;
    case PixelFormat::Rgb565:
      at[0] = static_cast<std::uint8_t>(value);
      at[1] = static_cast<std::uint8_t>(value >> 8);
      break;
    default: at[0] = static_cast<std::uint8_t>(value); break;
  }
}

inline DeviceValue LoadPixel(const std::uint8_t* at, PixelFormat format) {
  switch (format) {
    case PixelFormat::Rgb24: return MakeRgb(at[0], at[1], at[2]);
    case PixelFormat::Rgb565: return static_cast<DeviceValue>(at[0] | (at[1] << 8));
    default: return at[0];
  }
}

// The biggest side of a surface (what a picture's 16-bit sizes can ask for)
// and its biggest byte size; larger requests fail.
constexpr int kMaxSurfaceSide = 32767;
constexpr std::size_t kMaxSurfaceBytes = std::size_t{256} << 20;

// Top-down rows of width pixels, no padding.
struct Surface {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Rgb24;
  std::vector<std::uint8_t> pixels;

  int PixelBytes() const { return BytesPerPixel(format); }
  std::size_t Stride() const { return static_cast<std::size_t>(width) * PixelBytes(); }
  std::uint8_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * Stride(); }
  const std::uint8_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * Stride(); }
};

// Makes a zero-filled surface; false when it is too big or memory ran out.
bool MakeSurface(Surface* surface, PixelFormat format, int width, int height);
// New size, keeping the pixels that overlap; new pixels are zero.
bool ResizeSurface(Surface* surface, int width, int height);

// A colour as the bytes R, G, B, 0 in memory order, ready to be stored.
constexpr std::uint32_t PackedBytes(Rgb colour) { return RedOf(colour) | (GreenOf(colour) << 8) | (BlueOf(colour) << 16); }

// Turns one row of device pixels into RGB bytes (R, G, B per pixel); index
// formats go through systemPacked, the system palette's 256 colours as
// PackedBytes. Per pixel it is one table lookup.
void RowToRgb(const std::uint8_t* row, PixelFormat format, int count, const std::uint32_t* systemPacked,
              std::uint8_t* out);
Rgb DeviceValueToRgb(PixelFormat format, DeviceValue value, const std::uint32_t* systemPacked);

}  // namespace platform::gdi

namespace platform::gdi {

// Sets every pixel of left..right-1, top..bottom-1 that lies on the surface.
void FillArea(Surface* surface, int left, int top, int right, int bottom, DeviceValue value);

// FillArea, with the one-pixel fills that brush surfaces make one at a time
// stored at once.
inline void FillPixels(Surface* surface, int left, int top, int right, int bottom, DeviceValue value) {
  if (left >= 0 && top >= 0 && left < surface->width && top < surface->height &&
      static_cast<long long>(right) - left == 1 && static_cast<long long>(bottom) - top == 1) {
    StorePixel(surface->Row(top) + static_cast<std::size_t>(left) * surface->PixelBytes(), surface->format, value);
    return;
  }
  FillArea(surface, left, top, right, bottom, value);
}

}  // namespace platform::gdi
