// Recognition by content, the fixed probe order, the TIFF refusal and the
// statuses and error places of LoadPicture and ProbePicture.
#include <gtest/gtest.h>

#include <cstring>

#include "exec/errors.h"
#include "platform/testing.h"
#include "resio/load_picture.h"
#include "tests/resio/picture_testing.h"
#include "tests/resio/sample_files.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/tga_builder.h"

namespace {

using namespace picture_testing;
using fixtures::Bytes;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

struct RecognitionCase {
  const char* what;
  Bytes bytes;
  std::vector<std::string> raised;
};

class Recognition : public ::testing::TestWithParam<RecognitionCase> {};

TEST_P(Recognition, IsRefusedWithTheRightPlaceAndStatus) {
  RaisedErrors errors;
  Loaded loaded = LoadBytes(GetParam().bytes);
  EXPECT_EQ(loaded.picture, nullptr);
  EXPECT_EQ(loaded.status, ErrNoMemory);
  EXPECT_EQ(errors.Places(), GetParam().raised);
}

Bytes TgaHeader(std::uint8_t type, std::uint8_t depth) {
  fixtures::TgaFile f;
  f.imageType = type;
  f.pixelDepth = depth;
  f.pixels = Bytes(4, 0);
  return f.Build();
}

Bytes BmpWithHeaderSize(std::uint32_t size) {
  fixtures::BmpFile f;
  f.headerSize = size;
  f.pixels = Bytes(4, 0);
  return f.Build();
}

Bytes PcxStart(std::uint8_t version) {
  Bytes b(200, 0);
  b[0] = 10;
  b[1] = version;
  return b;
}

const std::string kNoProbe = Place("resio/LOADIMG", 150, ErrUnsupported);

INSTANTIATE_TEST_SUITE_P(
    Kinds, Recognition,
    ::testing::Values(
        // "FORM", any size, "ILBM": the IFF reader, whatever follows.
        RecognitionCase{"form_ilbm", Text("FORM\xff\xff\xff\xffILBMjunk"), {Place("resio/READPICT", 346, ErrBadStructure)}},
        // Twelve bytes: the literal holds NULs, so its length is given.
        RecognitionCase{"form_other_type", Text(std::string("FORM\0\0\0\x04" "8SVX", 12)), {kNoProbe}},
        // A failing BMP is never offered to the later readers.
        RecognitionCase{"bmp_bad_header", BmpWithHeaderSize(100), {Place("resio/LOADBMP", 547, ErrUnsupported)}},
        RecognitionCase{"pcx_version_1", PcxStart(1), {kNoProbe}},
        RecognitionCase{"tiff_intel", Text(std::string("II*\0", 4) + "rest of it"), {Place("resio/LOADTIFF", 31, ErrUnsupported)}},
        RecognitionCase{"tiff_motorola", Text(std::string("MM\0*", 4) + "rest of it"), {kNoProbe}},
        RecognitionCase{"tga_true_colour_of_8_bits", TgaHeader(10, 8), {kNoProbe}},
        RecognitionCase{"tga_other_image_type", TgaHeader(32, 24), {kNoProbe}},
        RecognitionCase{"gif", Text("GIF89a\1\0\1\0\0\0\0;"), {kNoProbe}},
        RecognitionCase{"empty", Bytes{}, {kNoProbe}},
        RecognitionCase{"shorter_than_every_probe", Text("B"), {kNoProbe}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Recognition, EveryKindLoadsWithItsTypeCodeAndFreesEverything) {
  const std::pair<const char*, int> kinds[] = {{"bmp24", 4}, {"bmp8", 4}, {"pcx4planar", 101}, {"pcx8", 101},
                                               {"tga32", 3}, {"ilbm8packed", 1}, {"ilbmHam6", 1}};
  for (const auto& sample : sample_files::EveryVariant()) {
    for (const auto& [name, typeCode] : kinds) {
      if (sample.name != name) continue;
      SCOPED_TRACE(name);
      int before = platform::testing::LiveBlocks(platform::testing::AllocKind::Any);
      {
        Loaded loaded = LoadBytes(sample.bytes);
        ASSERT_NE(loaded.picture, nullptr);
        EXPECT_EQ(loaded.status, 0);
        EXPECT_EQ(loaded.picture->TypeCode, typeCode);
        EXPECT_NE(loaded.picture->ReadPixel, nullptr);
        EXPECT_EQ(loaded.picture->ColourCount == 0, loaded.picture->ColourTable == nullptr);
      }
      EXPECT_EQ(platform::testing::LiveBlocks(platform::testing::AllocKind::Any), before);
    }
  }
}

TEST(Recognition, Tga32ReportsDepth24) {
  fixtures::TgaFile f;
  f.pixelDepth = 32;
  f.pixels = {1, 2, 3, 4};
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->Depth, 24);
}

TEST(FreePicture, NullDoesNothing) { FreePicture(nullptr); }

class LoadPictureByName : public ::testing::Test {
 protected:
  ScratchDir dir;
  RaisedErrors errors;
};

TEST_F(LoadPictureByName, EmptyOrMissingNameIsCannotOpen) {
  std::int32_t status = -1;
  char empty[] = "";
  EXPECT_EQ(LoadPicture(empty, &status), nullptr);
  EXPECT_EQ(status, ErrCannotOpen);
  status = -1;
  EXPECT_EQ(LoadPicture(nullptr, &status), nullptr);
  EXPECT_EQ(status, ErrCannotOpen);
  EXPECT_EQ(errors.Places(), (std::vector<std::string>{Place("resio/LOADIMG", 85, ErrCannotOpen),
                                                        Place("resio/LOADIMG", 85, ErrCannotOpen)}));
}

TEST_F(LoadPictureByName, FileFoundNowhereIsCannotOpenWithItsName) {
  std::string name = dir.Join("no-such-picture.bmp");
  std::int32_t status = 0;
  EXPECT_EQ(LoadPicture(name.data(), &status), nullptr);
  EXPECT_EQ(status, ErrCannotOpen);
  ASSERT_EQ(errors.all().size(), 1u);
  EXPECT_EQ(Place(errors.all()[0].path.c_str(), errors.all()[0].line, errors.all()[0].code),
            Place("resio/LOADIMG", 97, ErrCannotOpen));
  EXPECT_EQ(errors.all()[0].detail, name);
}

TEST_F(LoadPictureByName, BackslashesOfTheNameBecomeSlashesInTheCallersText) {
  fixtures::BmpFile f;
  f.pixels = Bytes(4, 0);
  dir.Write("pics/sky.bmp", f.Build());
  std::string name = dir.path() + "\\pics\\sky.bmp";
  std::int32_t status = -1;
  PicturePtr picture(LoadPicture(name.data(), &status));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(name, dir.path() + "/pics/sky.bmp");
}

TEST_F(LoadPictureByName, NamesLongerThanTheSearchBuffersAreRefusedNotCut) {
  // The first 255 characters name a file that exists; the whole name does not.
  fixtures::BmpFile f;
  f.pixels = Bytes(4, 0);
  std::string base = dir.path() + "/";
  std::string name = base + std::string(255 - base.size(), 'p');
  dir.Write(name.substr(base.size()), f.Build());
  std::string longer = name + "x";
  std::int32_t status = 0;
  EXPECT_EQ(LoadPicture(longer.data(), &status), nullptr);
  EXPECT_EQ(status, ErrCannotOpen);
  PicturePtr fits(LoadPicture(name.data(), &status));
  EXPECT_NE(fits, nullptr);
}

TEST_F(LoadPictureByName, ProbePictureOpensTheNameAsItIs) {
  std::string tiff = dir.Write("scan.tif", Text(std::string("II*\0", 4) + "...."));
  std::string gif = dir.Write("anim.gif", Text("GIF89a......"));
  std::string list = dir.Write("show.lst", Text("a.bmp\nb.bmp\n"));
  EXPECT_EQ(ProbePicture(tiff.c_str()), 1);
  EXPECT_EQ(ProbePicture(gif.c_str()), 0);
  EXPECT_EQ(ProbePicture(list.c_str()), 0);
  EXPECT_EQ(ProbePicture(""), 0);
  EXPECT_EQ(ProbePicture(dir.Join("missing.bmp").c_str()), 0);
  EXPECT_EQ(ProbePicture(dir.MakeDir("folder.bmp").c_str()), 0);
  EXPECT_EQ(errors.Places(), (std::vector<std::string>{Place("resio/LOADIMG", 186, ErrUnsupported),
                                                        Place("resio/LOADIMG", 186, ErrUnsupported),
                                                        Place("resio/LOADIMG", 178, ErrCannotOpen),
                                                        Place("resio/LOADIMG", 178, ErrCannotOpen),
                                                        Place("resio/LOADIMG", 178, ErrCannotOpen)}));
}

TEST_F(LoadPictureByName, TiffIsRecognisedAndRefused) {
  std::string tiff = dir.Write("scan.tif", Text(std::string("II*\0", 4) + "...."));
  std::int32_t status = 0;
  EXPECT_EQ(LoadPicture(tiff.data(), &status), nullptr);
  EXPECT_EQ(status, ErrNoMemory);
  EXPECT_EQ(errors.Places(), (std::vector<std::string>{Place("resio/LOADTIFF", 31, ErrUnsupported)}));
}

}  // namespace
