#include "resio/bmp_pixels.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace {

const std::uint8_t* StoredRow(const Picture* picture, int y) {
  return picture->PixelData +
         static_cast<std::size_t>(static_cast<unsigned>(picture->Height - 1 - y)) * picture->BitPlanes.BytesPerRow;
}

template <int Bits>
int ReadIndexed(std::uint8_t* colour, const Picture* picture, int x, int y) {
  const std::uint8_t* row = StoredRow(picture, y);
  auto column = static_cast<unsigned>(x);
  std::size_t value;
  if constexpr (Bits == 1)
    value = (row[column >> 3] >> (~column & 7)) & 1u;
  else if constexpr (Bits == 4)
    value = (row[column >> 1] >> ((~column & 1) << 2)) & 15u;
  else
    value = row[column];
  // The table always has 2^Bits entries, so every value has one.
  std::memcpy(colour, picture->ColourTable + 4 * value, 4);
  return static_cast<int>(value);
}

// 5-bit channels scaled to 0-255 with rounding, so that 31 is full intensity.
constexpr std::array<std::uint8_t, 32> kFiveBitLevels = [] {
  std::array<std::uint8_t, 32> levels{};
  for (unsigned v = 0; v < 32; ++v) levels[v] = static_cast<std::uint8_t>((v * 255 + 15) / 31);
  return levels;
}();

int Read16(std::uint8_t* colour, const Picture* picture, int x, int y) {
  const std::uint8_t* p = StoredRow(picture, y) + 2 * static_cast<std::size_t>(static_cast<unsigned>(x));
  unsigned word = p[0] | (p[1] << 8);
  colour[0] = kFiveBitLevels[(word >> 10) & 31];
  colour[1] = kFiveBitLevels[(word >> 5) & 31];
  colour[2] = kFiveBitLevels[word & 31];
  return 1;
}

template <int BytesPerPixel>
int ReadDirect(std::uint8_t* colour, const Picture* picture, int x, int y) {
  const std::uint8_t* p = StoredRow(picture, y) + BytesPerPixel * static_cast<std::size_t>(static_cast<unsigned>(x));
  colour[0] = p[2];
  colour[1] = p[1];
  colour[2] = p[0];
  return 1;
}

}  // namespace

PixelFunction BmpPixelFunction(int bitCount) {
  switch (bitCount) {
    case 1: return ReadIndexed<1>;
    case 4: return ReadIndexed<4>;
    case 8: return ReadIndexed<8>;
    case 16: return Read16;
    case 24: return ReadDirect<3>;
    case 32: return ReadDirect<4>;
    default: return nullptr;
  }
}
