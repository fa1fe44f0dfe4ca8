#include "resio/ham_conversion.h"

#include <cstring>

#include "exec/memory.h"
#include "resio/bit_transpose.h"
#include "resio/planes.h"

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

struct ControlBits {
  unsigned high;  // set alone: modify red
  unsigned low;   // set alone: modify blue; both: modify green
  unsigned data;
};

ControlBits ControlBitsFor(int depth) {
  unsigned high = 0x80u >> (8 - depth);
  unsigned low = high >> 1;
  return ControlBits{high, low, 0xFFu & ~(high | low)};
}

void ReleaseColourTable(Picture* picture) {
  if (picture->ColourTable != nullptr)
    MemFree(picture->ColourTable, static_cast<std::uint32_t>(picture->ColourCount) * 4);
  picture->ColourTable = nullptr;
  picture->ColourCount = 0;
}

// Eight pixels at a time: the file's plane bytes become eight values, the
// values eight colours, and each component's bits go back out as plane bytes.
void ConvertRow(const BitPlanes& source, BitPlanes* target, int depth, int d, const Rgb* base, int y) {
  ControlBits bits = ControlBitsFor(depth);
  std::size_t rowBytes = source.BytesPerRow;
  std::size_t rowAt = static_cast<std::size_t>(y) * rowBytes;
  Rgb current = base[0];
  for (std::size_t column = 0; column < rowBytes; ++column) {
    std::uint64_t planeBytes = 0;
    for (int i = 0; i < depth; ++i) planeBytes |= std::uint64_t{source.Plane[i][rowAt + column]} << (8 * i);
    std::uint64_t values = PlanesToValues(planeBytes);
    std::uint64_t reds = 0, greens = 0, blues = 0;
    for (int j = 0; j < 8; ++j) {
      unsigned v = static_cast<unsigned>(values >> (8 * (7 - j))) & 0xFFu;
      auto data = static_cast<std::uint8_t>(v & bits.data);
      unsigned control = v & (bits.high | bits.low);
      if (control == 0)
        current = base[v];
      else if (control == bits.low)
        current.b = data;
      else if (control == bits.high)
        current.r = data;
      else
        current.g = data;
      int at = 8 * (7 - j);
      reds |= std::uint64_t{current.r} << at;
      greens |= std::uint64_t{current.g} << at;
      blues |= std::uint64_t{current.b} << at;
    }
    reds = ValuesToPlanes(reds);
    greens = ValuesToPlanes(greens);
    blues = ValuesToPlanes(blues);
    for (int i = 0; i < d; ++i) {
      target->Plane[i][rowAt + column] = static_cast<std::uint8_t>(reds >> (8 * i));
      target->Plane[d + i][rowAt + column] = static_cast<std::uint8_t>(greens >> (8 * i));
      target->Plane[2 * d + i][rowAt + column] = static_cast<std::uint8_t>(blues >> (8 * i));
    }
  }
}

}  // namespace

int ConvertHoldAndModify(Picture* picture) {
  int depth = picture->Depth;
  int d = depth - 2;
  picture->PlanesPerColour = static_cast<std::int16_t>(d);
  picture->ComponentShift = static_cast<std::int16_t>(8 - d);
  picture->ComponentUnit = static_cast<std::int16_t>(1 << (8 - d));

  BitPlanes source = picture->BitPlanes;
  if (!AllocPlanes(&picture->BitPlanes, picture->Width, picture->Height, 3 * d)) {
    ReleasePlanes(&source);
    ReleaseColourTable(picture);
    ReleasePlanes(&picture->BitPlanes);
    return 0;
  }
  picture->RedPlanes = &picture->BitPlanes.Plane[0];
  picture->GreenPlanes = &picture->BitPlanes.Plane[d];
  picture->BluePlanes = &picture->BitPlanes.Plane[2 * d];

  // The table in d-bit components; values past its end start from black.
  Rgb base[256] = {};
  for (int i = 0; i < picture->ColourCount && i < 256; ++i) {
    const std::uint8_t* entry = picture->ColourTable + 4 * i;
    base[i] = Rgb{static_cast<std::uint8_t>(entry[0] >> (8 - d)), static_cast<std::uint8_t>(entry[1] >> (8 - d)),
                  static_cast<std::uint8_t>(entry[2] >> (8 - d))};
  }
  for (int y = 0; y < picture->Height; ++y) ConvertRow(source, &picture->BitPlanes, depth, d, base, y);

  ReleasePlanes(&source);
  ReleaseColourTable(picture);
  return 1;
}
