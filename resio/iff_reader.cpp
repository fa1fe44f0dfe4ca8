// IFF ILBM pictures, prepared for display by their colour mode: indexed,
// extra half-bright, hold-and-modify (converted here) or true colour.
#include "exec/memory.h"
#include "resio/ham_conversion.h"
#include "resio/iff_pixels.h"
#include "resio/ilbm_reader.h"
#include "resio/planes.h"
#include "resio/readers.h"

namespace {

constexpr std::int32_t kHoldAndModify = 0x800;
constexpr std::int32_t kExtraHalfBright = 0x80;

void UseTrueColour(Picture* picture, int planesPerColour) {
  picture->PlanesPerColour = static_cast<std::int16_t>(planesPerColour);
  picture->ComponentShift = static_cast<std::int16_t>(8 - planesPerColour);
  // Beyond eight planes per component the lowest planes give way (see the
  // pixel function); the unit then stays 1.
  picture->ComponentUnit = static_cast<std::int16_t>(planesPerColour <= 8 ? 1 << (8 - planesPerColour) : 1);
  picture->RedPlanes = &picture->BitPlanes.Plane[0];
  picture->GreenPlanes = &picture->BitPlanes.Plane[planesPerColour];
  picture->BluePlanes = &picture->BitPlanes.Plane[2 * planesPerColour];
  picture->ReadPixel = TrueColourPixelFunction(planesPerColour);
}

}  // namespace

int ReadIff(std::FILE* file, Picture* picture) {
  if (!ReadIlbm(file, picture)) {
    if (picture->ColourTable != nullptr)
      MemFree(picture->ColourTable, static_cast<std::uint32_t>(picture->ColourCount) * 4);
    picture->ColourTable = nullptr;
    picture->ColourCount = 0;
    ReleasePlanes(&picture->BitPlanes);
    return 0;
  }
  if (picture->ColourCount == 0) {
    UseTrueColour(picture, picture->Depth / 3);
  } else if ((picture->FormatMode & kHoldAndModify) != 0 && IsHoldAndModifyDepth(picture->Depth)) {
    if (!ConvertHoldAndModify(picture)) return 0;
    UseTrueColour(picture, picture->Depth - 2);
  } else if ((picture->FormatMode & kExtraHalfBright) != 0) {
    picture->ReadPixel = HalfBrightPixelFunction(picture->Depth, picture->ColourCount);
  } else {
    picture->ReadPixel = IndexedPixelFunction(picture->Depth, picture->ColourCount);
  }
  return 1;
}
