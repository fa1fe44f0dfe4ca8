#include "resio/ham_conversion.h"

#include <cstring>

#include "exec/memory.h"
#include "resio/bit_transpose.h"
#include "resio/planes.h"

namespace {

// A colour of d-bit components packed as red | green << 8 | blue << 16.
using PackedRgb = std::uint32_t;

void ReleaseColourTable(Picture* picture) {
  if (picture->ColourTable != nullptr)
    MemFree(picture->ColourTable, static_cast<std::uint32_t>(picture->ColourCount) * 4);
  picture->ColourTable = nullptr;
  picture->ColourCount = 0;
}

// Eight pixels at a time: the file's plane bytes become eight values, the
// values eight colours, and each component's bits go back out as plane bytes.
template <int Depth>
void ConvertRow(const BitPlanes& source, BitPlanes* target, const PackedRgb* base, int y) {
  constexpr int d = Depth - 2;
  constexpr unsigned kDataMask = (1u << d) - 1;
  // Component each control value modifies, as a shift into PackedRgb: 01
  // blue, 10 red, 11 green (00 takes the table entry instead).
  constexpr unsigned kShift[4] = {0, 16, 0, 8};
  std::size_t rowBytes = source.BytesPerRow;
  std::size_t rowAt = static_cast<std::size_t>(y) * rowBytes;
  PackedRgb current = base[0];
  for (std::size_t column = 0; column < rowBytes; ++column) {
    std::uint64_t planeBytes = 0;
    for (int i = 0; i < Depth; ++i) planeBytes |= std::uint64_t{source.Plane[i][rowAt + column]} << (8 * i);
    std::uint64_t values = PlanesToValues(planeBytes);
    std::uint64_t reds = 0, greens = 0, blues = 0;
    for (int j = 0; j < 8; ++j) {
      auto v = static_cast<unsigned>(values >> (8 * (7 - j))) & 0xFFu;
      unsigned control = v >> d;
      unsigned shift = kShift[control];
      PackedRgb modified = (current & ~(0xFFu << shift)) | ((v & kDataMask) << shift);
      // A select, not a branch: control bits follow the picture, not a
      // pattern a predictor could learn.
      current = control == 0 ? base[v] : modified;
      int at = 8 * (7 - j);
      reds |= std::uint64_t{current & 0xFFu} << at;
      greens |= std::uint64_t{(current >> 8) & 0xFFu} << at;
      blues |= std::uint64_t{current >> 16} << at;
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

using RowConverter = void (*)(const BitPlanes&, BitPlanes*, const PackedRgb*, int);

RowConverter ConverterFor(int depth) {
  switch (depth) {
    case 3: return ConvertRow<3>;
    case 4: return ConvertRow<4>;
    case 5: return ConvertRow<5>;
    case 6: return ConvertRow<6>;
    case 7: return ConvertRow<7>;
    default: return ConvertRow<8>;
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
  PackedRgb base[256] = {};
  for (int i = 0; i < picture->ColourCount && i < 256; ++i) {
    const std::uint8_t* entry = picture->ColourTable + 4 * i;
    base[i] = static_cast<PackedRgb>(entry[0] >> (8 - d)) | static_cast<PackedRgb>(entry[1] >> (8 - d)) << 8 |
              static_cast<PackedRgb>(entry[2] >> (8 - d)) << 16;
  }
  RowConverter convert = ConverterFor(depth);
  for (int y = 0; y < picture->Height; ++y) convert(source, &picture->BitPlanes, base, y);

  ReleasePlanes(&source);
  ReleaseColourTable(picture);
  return 1;
}
