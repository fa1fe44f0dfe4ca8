// Builds TGA files: an 18-byte header from fields, the identification field,
// the colour map, then the stored pixels.
#pragma once

#include "tests/support/picture_bytes.h"

namespace fixtures {

struct TgaFile {
  std::uint8_t idLength = 0;
  std::uint8_t colourMapType = 0;
  std::uint8_t imageType = 2;
  std::uint16_t mapFirst = 0;
  std::uint16_t mapLength = 0;
  std::uint8_t mapEntryBits = 0;
  std::uint16_t width = 1;
  std::uint16_t height = 1;
  std::uint8_t pixelDepth = 24;
  // Top-left origin: the stored rows are the picture's rows in order,
  // however the origin bits are taken.
  std::uint8_t descriptor = 0x20;
  Bytes colourMap;  // stored entries, mapLength of mapEntryBits each
  Bytes pixels;     // stored rows, blue, green, red[, fourth byte] per pixel

  Bytes Build() const;
};

// Stored pixels from colours, rows in the order given; the fourth byte of a
// 32-bit pixel is `fourth`.
Bytes TgaPixels(const std::vector<std::vector<Rgb>>& rows, int pixelDepth, std::uint8_t fourth = 0xFF);

// Stored pixels of pixelBytes each as run-length packets: repeated pixels as
// runs, the others as literal packets, both up to 128 pixels and going on
// across row ends as the data runs.
Bytes TgaRunLength(const Bytes& stored, std::size_t pixelBytes);

}  // namespace fixtures
