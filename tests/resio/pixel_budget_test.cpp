// Pictures without pixels, and pictures beyond the pixel budget, refused from
// their header before anything large is allocated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "exec/errors.h"
#include "platform/testing.h"
#include "resio/load_picture.h"
#include "resio/pixel_budget.h"
#include "tests/resio/picture_testing.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/ilbm_builder.h"
#include "tests/support/pcx_builder.h"
#include "tests/support/tga_builder.h"

namespace {

using namespace picture_testing;
namespace pt = platform::testing;

// The 64 body bytes are far too few for a picture such as 65535x65535. That doesn't matter here,
// since the size in the header must settle the refusal.
Bytes Ilbm(std::uint16_t width, std::uint16_t height) {
  fixtures::IlbmHeader header;
  header.width = width;
  header.height = height;
  return fixtures::IffForm("ILBM", {fixtures::BmhdChunk(header), fixtures::IffChunk("BODY", Bytes(64, 0))});
}

// Pixels only for pictures small enough to hold them.
Bytes Tga(std::uint16_t width, std::uint16_t height) {
  fixtures::TgaFile f;
  f.width = width;
  f.height = height;
  // The limit keeps the 30000x30000 case from building 2.7 GB of pixels, while 10x10 gets its full
  // 300 bytes at three per pixel. Widening to size_t first matters because two 16-bit values would
  // otherwise be multiplied as int, which can overflow.
  if (std::size_t{width} * height <= 10000) f.pixels = Bytes(static_cast<std::size_t>(width) * height * 3, 7);
  return f.Build();
}

// Takes the window's corners, both inclusive: 1 to 0 is a width of 0 - 1 + 1 = 0, and 0 to 16383
// is a width of 16384.
Bytes Pcx(std::uint16_t xMin, std::uint16_t xMax, std::uint16_t yMin, std::uint16_t yMax) {
  fixtures::PcxFile f;
  f.xMin = xMin;
  f.xMax = xMax;
  f.yMin = yMin;
  f.yMax = yMax;
  f.data = Bytes(16, 0);
  return f.Build();
}

// The height is signed because a negative one marks a bitmap stored top row first; -16385 must be
// reported as 16385 rows.
Bytes Bmp(std::int32_t width, std::int32_t height) {
  fixtures::BmpFile f;
  f.width = width;
  f.height = height;
  f.pixels = Bytes(16, 0);
  return f.Build();
}

// A kilobyte of run-length data that claims 32767 x 32767 pixels.
Bytes RunLengthBomb() {
  fixtures::BmpFile f;
  f.width = 32767;
  f.height = 32767;
  f.bitCount = 8;
  f.compression = 1;
  f.palette = std::vector<fixtures::Rgb>(256);
  f.pixels = Bytes(1000, 0);
  // Makes pairs of count 255 and value 0. The 500 pairs unpack to 127500 pixels, a tiny part of
  // the 1073676289 that the header claims.
  for (std::size_t i = 0; i + 1 < f.pixels.size(); i += 2) f.pixels[i] = 255;
  return f.Build();
}

struct SizeCase {
  const char* what;
  Bytes bytes;
  SizeRefusal reason;
  std::string message;
};

class SizeRefusals : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeRefusals, AreRefusedFromTheHeaderWithAMessage) {
  const SizeCase& c = GetParam();
  RaisedErrors errors;
  // The fixture bytes already exist at this point, so the counts below cover the load alone.
  pt::ResetAllocationCounts();
  Loaded loaded = LoadBytes(c.bytes);
  EXPECT_EQ(loaded.picture, nullptr);
  EXPECT_EQ(loaded.status, ErrNoMemory);
  // The place is the same for every format, so the size check must be raised from one shared spot
  // and not from the separate readers.
  EXPECT_EQ(errors.Places(), (std::vector<std::string>{Place("resio/LOADIMG", 160, ErrUnsupported)}));
  EXPECT_EQ(LastLoadRefusal().reason, c.reason);
  EXPECT_EQ(DescribeLoadRefusal(LastLoadRefusal()), c.message);
  // Nothing but the record itself was allocated.
  EXPECT_EQ(pt::AllocationCount(pt::AllocKind::Global), 0);
  EXPECT_LE(pt::AllocationCount(pt::AllocKind::Local), 1);
}

const std::string kEmpty = ": it has no pixels to show";
// The limit applies to the product, 268435456 pixels, and not to each side. That is why
// 16384x16385 is refused: it is one row, or 16384 pixels, over.
const std::string kBeyond = ", more than the limit of 16384x16384 pixels (MaxPixels in vistrel.ini)";

INSTANTIATE_TEST_SUITE_P(
    Cases, SizeRefusals,
    ::testing::Values(
        SizeCase{"ilbm_0x3", Ilbm(0, 3), SizeRefusal::Empty, "the picture is 0x3 pixels" + kEmpty},
        SizeCase{"tga_5x0", Tga(5, 0), SizeRefusal::Empty, "the picture is 5x0 pixels" + kEmpty},
        SizeCase{"pcx_0x0", Pcx(1, 0, 1, 0), SizeRefusal::Empty, "the picture is 0x0 pixels" + kEmpty},
        SizeCase{"bmp_0x2", Bmp(0, 2), SizeRefusal::Empty, "the picture is 0x2 pixels" + kEmpty},
        SizeCase{"bmp_run_length_bomb", RunLengthBomb(), SizeRefusal::TooLarge,
                 "the picture is 32767x32767 pixels" + kBeyond},
        SizeCase{"bmp_top_down", Bmp(20000, -16385), SizeRefusal::TooLarge, "the picture is 20000x16385 pixels" + kBeyond},
        SizeCase{"ilbm_65535_square", Ilbm(65535, 65535), SizeRefusal::TooLarge,
                 "the picture is 65535x65535 pixels" + kBeyond},
        SizeCase{"tga_30000_square", Tga(30000, 30000), SizeRefusal::TooLarge,
                 "the picture is 30000x30000 pixels" + kBeyond},
        SizeCase{"pcx_one_row_too_many", Pcx(0, 16383, 0, 16384), SizeRefusal::TooLarge,
                 "the picture is 16384x16385 pixels" + kBeyond}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PixelBudget, PicturesUpToTheBudgetLoad) {
  Loaded exact = LoadBytes(Tga(4, 3));
  EXPECT_NE(exact.picture, nullptr);
  // A load that succeeds must leave no refusal behind, even if an earlier test in the same process
  // caused one.
  EXPECT_EQ(LastLoadRefusal().reason, SizeRefusal::None);
}

// Spaces around the text and a capital X are accepted. Zero, a negative number, trailing letters
// or a missing height give the default. The last case multiplies 2^32 by 2^32, which would wrap to
// 0 in 64 bits, so the result must stop at the largest value instead.
TEST(PixelBudget, SettingIsACountOrAWidthAndHeight) {
  const std::pair<const char*, std::uint64_t> cases[] = {
      {"", kDefaultMaxPixels},        {"100", 100},          {"10x20", 200},         {" 64X64 ", 4096},
      {"0", kDefaultMaxPixels},       {"abc", kDefaultMaxPixels}, {"12pixels", kDefaultMaxPixels},
      {"-5", kDefaultMaxPixels},      {"10x", kDefaultMaxPixels}, {"4294967296x4294967296", UINT64_MAX},
  };
  for (const auto& [text, pixels] : cases) EXPECT_EQ(ParseMaxPixels(text), pixels) << text;
}

TEST(PixelBudget, LoadPictureTakesTheBudgetFromTheViewerSettings) {
  ScratchDir dir;
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copied because the pointer from getenv may no longer be valid once setenv has changed the
  // variable.
  std::string previous = saved != nullptr ? saved : "";
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  std::string fits = dir.Write("fits.tga", Tga(10, 10));
  std::string wide = dir.Write("wide.tga", Tga(11, 10));
  // 10x10 is exactly 100 pixels and must load, since the limit itself is allowed; 11x10 is 110 and
  // must not. The message gives the limit as 10x10 although the setting is a plain count.
  std::string ini = "[Options]\nMaxPixels=100\n";
  dir.Write("orvo/vistrel.ini", Bytes(ini.begin(), ini.end()));

  std::int32_t status = 0;
  PicturePtr loaded(LoadPicture(fits.data(), &status));
  EXPECT_NE(loaded, nullptr);
  PicturePtr refused(LoadPicture(wide.data(), &status));
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(status, ErrNoMemory);
  EXPECT_EQ(DescribeLoadRefusal(LastLoadRefusal()),
            "the picture is 11x10 pixels, more than the limit of 10x10 pixels (MaxPixels in vistrel.ini)");
  // A missing file is no refusal for its size.
  std::string missing = dir.Join("missing.tga");
  EXPECT_EQ(LoadPicture(missing.data(), &status), nullptr);
  // The load just before was refused for its size, so this also shows that the old reason is
  // cleared by the next load.
  EXPECT_EQ(LastLoadRefusal().reason, SizeRefusal::None);

  // Puts the environment back for later tests in the process. A variable that was unset is removed
  // again, because an empty value is not the same as none.
  if (saved != nullptr)
    setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
