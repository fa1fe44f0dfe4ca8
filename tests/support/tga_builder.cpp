/*
 * Turns the description of a TGA picture into the bytes of a file. TgaPixels stores rows of
 * colours as bytes, TgaRunLength can pack those bytes, and the result goes into the pixels field
 * before Build joins the parts. Build writes the fields as given, without comparing them with the
 * data.
 */
#include "tests/support/tga_builder.h"

#include <algorithm>
#include <cstring>

namespace fixtures {

Bytes TgaFile::Build() const {
  Bytes out;
  out.push_back(idLength);
  out.push_back(colourMapType);
  out.push_back(imageType);
  PutLittle16(out, mapFirst);
  PutLittle16(out, mapLength);
  out.push_back(mapEntryBits);
  // The picture's X and Y origin.
  PutLittle16(out, 0);
  PutLittle16(out, 0);
  PutLittle16(out, width);
  PutLittle16(out, height);
  out.push_back(pixelDepth);
  out.push_back(descriptor);
  // Filler of the stated length, which a reader has to skip to reach the map.
  out.resize(out.size() + idLength, 'i');
  Append(out, colourMap);
  Append(out, pixels);
  return out;
}

Bytes TgaPixels(const std::vector<std::vector<Rgb>>& rows, int pixelDepth, std::uint8_t fourth) {
  Bytes out;
  for (const auto& row : rows) {
    for (const Rgb& c : row) {
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
      if (pixelDepth == 32) out.push_back(fourth);
    }
  }
  return out;
}

Bytes TgaRunLength(const Bytes& stored, std::size_t pixelBytes) {
  std::size_t count = stored.size() / pixelBytes;
  auto same = [&](std::size_t a, std::size_t b) {
    return std::memcmp(stored.data() + a * pixelBytes, stored.data() + b * pixelBytes, pixelBytes) == 0;
  };
  Bytes out;
  std::size_t i = 0;
  while (i < count) {
    std::size_t run = 1;
    while (i + run < count && run < 128 && same(i, i + run)) ++run;
    if (run >= 2) {
      // A run of 5 pixels becomes 0x84 and one stored pixel.
      out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
      out.insert(out.end(), stored.begin() + static_cast<long>(i * pixelBytes),
                 stored.begin() + static_cast<long>((i + 1) * pixelBytes));
      i += run;
      continue;
    }
    std::size_t literal = 1;
    // A literal ends before a pixel that equals its successor, so A B C C gives a literal of two
    // and a run of two.
    while (i + literal < count && literal < 128 && !(i + literal + 1 < count && same(i + literal, i + literal + 1)))
      ++literal;
    out.push_back(static_cast<std::uint8_t>(literal - 1));
    out.insert(out.end(), stored.begin() + static_cast<long>(i * pixelBytes),
               stored.begin() + static_cast<long>((i + literal) * pixelBytes));
    i += literal;
  }
  return out;
}

}  // namespace fixtures
