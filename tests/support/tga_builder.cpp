#include "tests/support/tga_builder.h"

namespace fixtures {

Bytes TgaFile::Build() const {
  Bytes out;
  out.push_back(idLength);
  out.push_back(colourMapType);
  out.push_back(imageType);
  out.resize(out.size() + 5, 0);  // colour-map fields, unused
  PutLittle16(out, 0);
  PutLittle16(out, 0);
  PutLittle16(out, width);
  PutLittle16(out, height);
  out.push_back(pixelDepth);
  out.push_back(descriptor);
  out.resize(out.size() + idLength, 'i');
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

}  // namespace fixtures
