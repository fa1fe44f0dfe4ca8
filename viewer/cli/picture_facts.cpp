#include "viewer/cli/picture_facts.h"

#include <cstdio>

#include "resio/describe.h"
#include "resio/pixel_budget.h"

namespace {

struct TypeName {
  int typeCode;
  const char* text;
};

constexpr TypeName kTypeNames[] = {
    {kTypeIff, "IFF"},
    {kTypeTga, "TGA"},
    {kTypeBmp, "BMP"},
    {kTypePcx, "PCX"},
};

const char* TypeText(int typeCode) {
  for (const TypeName& name : kTypeNames)
    if (name.typeCode == typeCode) return name.text;
  return "Unknown";
}

// Planes counted up to the first empty slot; a BMP holds its pixels in one
// block and counts as one plane.
int BitPlaneCount(const Picture& picture) {
  int count = 0;
  while (count < kMaxPlanes && picture.BitPlanes.Plane[count] != nullptr) ++count;
  if (count == 0 && picture.TypeCode == kTypeBmp) return 1;
  return count;
}

std::string Format(const char* format, int a, int b = 0) {
  char text[20];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

PictureFacts DescribePicture(const Picture& picture) {
  return PictureFacts{
      TypeText(picture.TypeCode),
      Format("%dx%d", picture.Width, picture.Height),
      Format("%d", picture.Depth),
      Format("%d", BitPlaneCount(picture)),
      picture.ColourTable != nullptr ? "Yes" : "No",
  };
}

PictureFacts DescribeHeader(const PictureHeader& header) {
  char size[48];
  std::snprintf(size, sizeof size, "%lldx%lld", static_cast<long long>(header.width),
                static_cast<long long>(header.height));
  return PictureFacts{TypeText(header.typeCode), size, Format("%d", header.depth), "", ""};
}

std::string CannotLoadLine(const char* name) {
  std::string line = std::string(name) + ": Cannot load file";
  const LoadRefusal& refusal = LastLoadRefusal();
  if (refusal.reason != SizeRefusal::None) return line + ": " + DescribeLoadRefusal(refusal) + "\n";
  // A file of a kind the readers know: its header's own refusal, or else
  // what it is and that its data could not be read.
  FileDescription description = DescribePictureNamed(name);
  if (description.refused) line += ": " + description.text;
  else if (!description.text.empty()) line += ": " + description.text + ", but its data could not be read";
  return line + "\n";
}
