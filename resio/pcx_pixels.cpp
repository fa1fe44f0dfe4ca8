#include "resio/pcx_pixels.h"

#include <cstddef>
#include <cstring>

namespace {

std::size_t RowStart(const Picture* picture, int y) {
  return static_cast<std::size_t>(y) * picture->BitPlanes.BytesPerRow;
}

int WriteEntry(std::uint8_t* colour, const Picture* picture, unsigned value) {
  std::memcpy(colour, picture->ColourTable + 4 * value, 4);
  return static_cast<int>(value);
}

int Read1(std::uint8_t* colour, const Picture* picture, int x, int y) {
  std::uint8_t byte = picture->BitPlanes.Plane[0][RowStart(picture, y) + (x >> 3)];
  return WriteEntry(colour, picture, (byte >> (7 - (x & 7))) & 1u);
}

int Read2(std::uint8_t* colour, const Picture* picture, int x, int y) {
  std::uint8_t byte = picture->BitPlanes.Plane[0][RowStart(picture, y) + (x >> 2)];
  return WriteEntry(colour, picture, (byte >> (6 - 2 * (x & 3))) & 3u);
}

template <int Planes>
int ReadPlanar(std::uint8_t* colour, const Picture* picture, int x, int y) {
  std::size_t at = RowStart(picture, y) + static_cast<std::size_t>(x >> 3);
  int shift = 7 - (x & 7);
  unsigned value = 0;
  for (int i = 0; i < Planes; ++i) value |= ((picture->BitPlanes.Plane[i][at] >> shift) & 1u) << i;
  return WriteEntry(colour, picture, value);
}

int Read8(std::uint8_t* colour, const Picture* picture, int x, int y) {
  return WriteEntry(colour, picture, picture->BitPlanes.Plane[0][RowStart(picture, y) + static_cast<std::size_t>(x)]);
}

}  // namespace

PixelFunction PcxPixelFunction(int depth, int planes) {
  switch (depth) {
    case 1: return Read1;
    case 2: return Read2;
    case 4:
      if (planes == 1) return ReadPlanar<1>;
      if (planes == 2) return ReadPlanar<2>;
      if (planes == 4) return ReadPlanar<4>;
      return nullptr;
    case 8: return Read8;
    default: return nullptr;
  }
}
