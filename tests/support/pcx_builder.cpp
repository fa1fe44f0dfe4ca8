#include "tests/support/pcx_builder.h"

namespace fixtures {

Bytes PcxFile::Build() const {
  Bytes out;
  out.push_back(10);
  out.push_back(version);
  out.push_back(1);
  out.push_back(bitsPerPlane);
  PutLittle16(out, xMin);
  PutLittle16(out, yMin);
  PutLittle16(out, xMax);
  PutLittle16(out, yMax);
  PutLittle16(out, 72);
  PutLittle16(out, 72);
  for (const Rgb& c : headerPalette) {
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
  }
  out.push_back(0);
  out.push_back(planes);
  PutLittle16(out, bytesPerLine);
  out.resize(128, 0);
  Append(out, data);
  if (endPalette) {
    out.push_back(endPaletteMarker);
    for (const Rgb& c : *endPalette) {
      out.push_back(c.r);
      out.push_back(c.g);
      out.push_back(c.b);
    }
  }
  return out;
}

Bytes PcxEncodeLines(const std::vector<Bytes>& lines) {
  Bytes out;
  for (const Bytes& line : lines) {
    for (std::size_t i = 0; i < line.size();) {
      std::size_t run = 1;
      while (i + run < line.size() && line[i + run] == line[i] && run < 63) ++run;
      if (run > 1 || line[i] >= 0xC0) {
        out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(line[i]);
      } else {
        out.push_back(line[i]);
      }
      i += run;
    }
  }
  return out;
}

Bytes PcxPlanarLine(const std::vector<unsigned>& values, int planes, std::size_t bytesPerLine) {
  Bytes out;
  for (int p = 0; p < planes; ++p) {
    std::vector<unsigned> bits;
    for (unsigned v : values) bits.push_back((v >> p) & 1u);
    Append(out, PackRow(bits, 1, bytesPerLine));
  }
  return out;
}

}  // namespace fixtures
