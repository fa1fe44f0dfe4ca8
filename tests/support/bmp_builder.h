// Builds BMP files field by field, so a test can state the bytes that matter
// and leave the rest consistent.
#pragma once

#include <optional>

#include "tests/support/picture_bytes.h"

namespace fixtures {

enum class BmpHeader { Windows, Os2 };

struct BmpFile {
  BmpHeader header = BmpHeader::Windows;
  // Default 40 or 12; other sizes keep the Windows layout of the first 40
  // bytes (a 16-byte header only its first 16).
  std::optional<std::uint32_t> headerSize;
  std::int32_t width = 1;
  std::int32_t height = 1;  // negative: rows stored top row first
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::optional<std::uint32_t> imageSize;  // default: size of `pixels`
  std::uint32_t coloursUsed = 0;
  // Bit-field masks (red, green, blue[, alpha]): inside headers of 52 bytes
  // and more, else right after the header.
  std::vector<std::uint32_t> masks;
  std::vector<Rgb> palette;  // entries written after the header (and masks)
  std::size_t gapBeforePixels = 0;
  Bytes pixels;  // the pixel data exactly as stored
  std::optional<std::uint32_t> fileSizeField;
  std::optional<std::uint32_t> pixelOffsetField;

  Bytes Build() const;
};

// Stored row length for a bit count and width.
std::size_t BmpRowBytes(int bitCount, int width);

// Uncompressed pixel data for indexed pictures (1, 4, 8 bits) from values
// given top row first; rows are stored bottom-up unless topDown.
Bytes BmpIndexedPixels(int bitCount, int width, const std::vector<std::vector<unsigned>>& topRowFirst,
                       bool topDown = false);
// 16- or 32-bit pixel data from words given top row first, stored bottom-up.
Bytes BmpWordPixels(int bitCount, int width, const std::vector<std::vector<std::uint32_t>>& topRowFirst);
// 24- or 32-bit pixel data (blue, green, red[, 0]) from colours top row first.
Bytes BmpDirectPixels(int bitCount, int width, const std::vector<std::vector<Rgb>>& topRowFirst);

}  // namespace fixtures
