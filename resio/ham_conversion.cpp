#include "resio/ham_conversion.h"

#include "exec/memory.h"
#include "resio/plane_groups.h"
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

// What a pixel value does to the colour so far: keep some components, set
// others. Control 00 keeps nothing and sets the table entry; the others keep
// two components and set the third to the data.
struct HoldStep {
  PackedRgb keep;
  PackedRgb set;
};

void MakeSteps(int depth, const PackedRgb* base, HoldStep* steps) {
  int d = depth - 2;
  unsigned dataMask = (1u << d) - 1;
  // Component each control value modifies, as a shift into PackedRgb: 01
  // blue, 10 red, 11 green.
  constexpr unsigned kShift[4] = {0, 16, 0, 8};
  for (unsigned v = 0; v < (1u << depth); ++v) {
    unsigned control = v >> d;
    if (control == 0)
      steps[v] = {0, base[v]};
    else
      steps[v] = {~(0xFFu << kShift[control]), (v & dataMask) << kShift[control]};
  }
}

// Sixty-four pixels at a time: the file's planes become values, the values
// colours, and each component's bits go back out as planes. Without a
// branch per pixel: control bits follow the picture, not a pattern a
// predictor learns.
void ConvertRow(const BitPlanes& source, int depth, BitPlanes* target, const HoldStep* steps, PackedRgb start, int y) {
  int d = depth - 2;
  std::size_t rowAt = static_cast<std::size_t>(y) * source.BytesPerRow, rowEnd = rowAt + source.BytesPerRow;
  PackedRgb current = start;
  for (std::size_t at = rowAt; at < rowEnd; at += kGroupBytes) {
    std::uint8_t values[kGroupPixels], red[kGroupPixels], green[kGroupPixels], blue[kGroupPixels];
    DecodeGroupValues(source.Plane, depth, at, rowEnd, 0, values);
    for (int j = 0; j < kGroupPixels; ++j) {
      const HoldStep& step = steps[values[j]];
      current = (current & step.keep) | step.set;
      red[j] = static_cast<std::uint8_t>(current);
      green[j] = static_cast<std::uint8_t>(current >> 8);
      blue[j] = static_cast<std::uint8_t>(current >> 16);
    }
    EncodeGroupValues(red, d, &target->Plane[0], at, rowEnd);
    EncodeGroupValues(green, d, &target->Plane[d], at, rowEnd);
    EncodeGroupValues(blue, d, &target->Plane[2 * d], at, rowEnd);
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
  HoldStep steps[256];
  MakeSteps(depth, base, steps);
  for (int y = 0; y < picture->Height; ++y) ConvertRow(source, depth, &picture->BitPlanes, steps, base[0], y);

  ReleasePlanes(&source);
  ReleaseColourTable(picture);
  return 1;
}
