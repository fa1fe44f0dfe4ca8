// Builds PCX files: a 128-byte header from fields, then run-length lines.
#pragma once

#include <array>
#include <optional>

#include "tests/support/picture_bytes.h"

namespace fixtures {

struct PcxFile {
  std::uint8_t version = 5;
  std::uint8_t bitsPerPlane = 8;
  std::uint8_t planes = 1;
  std::uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::uint16_t bytesPerLine = 2;
  std::array<Rgb, 16> headerPalette{};
  Bytes data;  // the encoded lines exactly as stored
  std::optional<std::array<Rgb, 256>> endPalette;  // written after a marker byte 12
  std::uint8_t endPaletteMarker = 12;

  Bytes Build() const;
};

// Encodes each line on its own: runs of 2 or more and bytes of 192 and above
// become count-value pairs, other bytes stand alone.
Bytes PcxEncodeLines(const std::vector<Bytes>& lines);

// Splits pixel values (up to 4 bits) of one row into `planes` bit planes of
// bytesPerLine bytes each, plane 0 first.
Bytes PcxPlanarLine(const std::vector<unsigned>& values, int planes, std::size_t bytesPerLine);

}  // namespace fixtures
