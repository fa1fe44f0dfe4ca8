// Builds TGA files: an 18-byte header from fields, then the stored pixels.
#pragma once

#include "tests/support/picture_bytes.h"

namespace fixtures {

struct TgaFile {
  std::uint8_t idLength = 0;
  std::uint8_t colourMapType = 0;
  std::uint8_t imageType = 2;
  std::uint16_t width = 1;
  std::uint16_t height = 1;
  std::uint8_t pixelDepth = 24;
  std::uint8_t descriptor = 0;
  Bytes pixels;  // stored rows, blue, green, red[, fourth byte] per pixel

  Bytes Build() const;
};

// Stored pixels from colours, rows in the order given; the fourth byte of a
// 32-bit pixel is `fourth`.
Bytes TgaPixels(const std::vector<std::vector<Rgb>>& rows, int pixelDepth, std::uint8_t fourth = 0xFF);

}  // namespace fixtures
