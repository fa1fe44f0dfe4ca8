// Pictures made by hand for the drawing tests: direct-colour pictures (as a
// TGA or a hold-and-modify picture would give) and indexed pictures with a
// colour table (as an 8-bit BMP or PCX would give), with a pixel function
// that records where it was asked to read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "resio/picture.h"
#include "tests/support/picture_bytes.h"

namespace fixtures {

struct BuiltPicture {
  Picture picture{};
  std::vector<std::uint8_t> rgba;     // direct colour: red, green, blue, 0 per pixel
  std::vector<std::uint8_t> indices;  // indexed: one colour-table index per pixel
  std::vector<std::uint8_t> table;    // red, green, blue, 0 per entry
  Picture* get() { return &picture; }
};

using ColourAt = std::function<Rgb(int x, int y)>;
using IndexAt = std::function<unsigned(int x, int y)>;

// Depth as the picture reports it: 24 for true colour, 8 for an 8-plane
// hold-and-modify picture without a colour table. ReadPixel returns 1.
std::unique_ptr<BuiltPicture> MakeDirectPicture(int width, int height, const ColourAt& colour, int depth = 24);
// ReadPixel returns the index and writes the table's colour; an index beyond
// the table reads black.
std::unique_ptr<BuiltPicture> MakeIndexedPicture(int width, int height, int depth, const std::vector<Rgb>& table,
                                                 const IndexAt& index);

// Every ReadPixel call of the built pictures since the last reset.
struct PixelReads {
  long count = 0;
  long outside = 0;  // calls with x or y outside the picture
  std::vector<bool> touched;  // width * height, of the last picture read
  int width = 0;
};
PixelReads& Reads();
void ResetReads(const Picture& picture);

}  // namespace fixtures
