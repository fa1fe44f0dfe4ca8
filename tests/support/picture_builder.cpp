#include "tests/support/picture_builder.h"

namespace fixtures {
namespace {

PixelReads reads;

bool Record(const Picture* picture, int x, int y) {
  ++reads.count;
  if (x < 0 || y < 0 || x >= picture->Width || y >= picture->Height) {
    ++reads.outside;
    return false;
  }
  if (reads.width == picture->Width) {
    std::size_t at = static_cast<std::size_t>(y) * picture->Width + x;
    if (at < reads.touched.size()) reads.touched[at] = true;
  }
  return true;
}

int ReadDirect(std::uint8_t* colour, const Picture* picture, int x, int y) {
  if (!Record(picture, x, y)) return 1;
  const std::uint8_t* p = picture->RgbPixels + (static_cast<std::size_t>(y) * picture->Width + x) * 4;
  colour[0] = p[0];
  colour[1] = p[1];
  colour[2] = p[2];
  return 1;
}

int ReadIndexed(std::uint8_t* colour, const Picture* picture, int x, int y) {
  if (!Record(picture, x, y)) return 0;
  int index = picture->PixelData[static_cast<std::size_t>(y) * picture->Width + x];
  if (index < picture->ColourCount) {
    const std::uint8_t* entry = picture->ColourTable + index * 4;
    colour[0] = entry[0];
    colour[1] = entry[1];
    colour[2] = entry[2];
  } else {
    colour[0] = colour[1] = colour[2] = 0;
  }
  return index;
}

}  // namespace

PixelReads& Reads() { return reads; }

void ResetReads(const Picture& picture) {
  reads = PixelReads{};
  reads.width = picture.Width;
  reads.touched.assign(static_cast<std::size_t>(picture.Width) * picture.Height, false);
}

std::unique_ptr<BuiltPicture> MakeDirectPicture(int width, int height, const ColourAt& colour, int depth) {
  auto built = std::make_unique<BuiltPicture>();
  built->rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgb c = colour(x, y);
      std::uint8_t* p = &built->rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  Picture& picture = built->picture;
  picture.Width = static_cast<std::int16_t>(width);
  picture.Height = static_cast<std::int16_t>(height);
  picture.Depth = static_cast<std::int16_t>(depth);
  picture.ReadPixel = ReadDirect;
  picture.TypeCode = kTypeTga;
  picture.RgbPixels = built->rgba.data();
  return built;
}

std::unique_ptr<BuiltPicture> MakeIndexedPicture(int width, int height, int depth, const std::vector<Rgb>& table,
                                                 const IndexAt& index) {
  auto built = std::make_unique<BuiltPicture>();
  built->indices.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      built->indices[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(index(x, y));
  for (const Rgb& c : table) built->table.insert(built->table.end(), {c.r, c.g, c.b, 0});
  Picture& picture = built->picture;
  picture.Width = static_cast<std::int16_t>(width);
  picture.Height = static_cast<std::int16_t>(height);
  picture.Depth = static_cast<std::int16_t>(depth);
  picture.ReadPixel = ReadIndexed;
  picture.TypeCode = kTypeBmp;
  picture.ColourCount = static_cast<std::int16_t>(table.size());
  picture.ColourTable = table.empty() ? nullptr : built->table.data();
  picture.PixelData = built->indices.data();
  return built;
}

}  // namespace fixtures
