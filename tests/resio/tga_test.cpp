// The TGA reader: 24- and 32-bit uncompressed true colour, rows in file order.
#include <gtest/gtest.h>

#include "exec/errors.h"
#include "tests/resio/picture_testing.h"
#include "tests/support/tga_builder.h"

namespace {

using namespace picture_testing;
using fixtures::TgaFile;

const std::vector<std::vector<Rgb>> kRows = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{10, 11, 12}, {13, 14, 15}, {16, 17, 18}}};

TgaFile Picture3x2(std::uint8_t depth, std::uint8_t fourth = 0xFF) {
  TgaFile f;
  f.width = 3;
  f.height = 2;
  f.pixelDepth = depth;
  f.pixels = fixtures::TgaPixels(kRows, depth, fourth);
  return f;
}

TEST(Tga, ThirtyTwoBitsReadLikeTwentyFourWhateverTheFourthByte) {
  std::vector<Rgb> expected;
  for (const auto& row : kRows) expected.insert(expected.end(), row.begin(), row.end());
  for (auto [depth, fourth] : {std::pair<int, int>{24, 0}, {32, 0}, {32, 0xFF}, {32, 0x80}}) {
    SCOPED_TRACE(testing::Message() << depth << " " << fourth);
    Loaded loaded = LoadBytes(Picture3x2(static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(fourth)).Build());
    ASSERT_NE(loaded.picture, nullptr);
    EXPECT_EQ(loaded.picture->TypeCode, 3);
    EXPECT_EQ(loaded.picture->Depth, 24);
    EXPECT_EQ(loaded.picture->ColourTable, nullptr);
    EXPECT_EQ(ReadAll(*loaded.picture), expected);
    EXPECT_EQ(ReadAt(*loaded.picture, 2, 1).result, 1);
  }
}

// Rows are converted several pixels at a time where the machine can: rows
// of every length around that, whatever the fourth byte holds.
TEST(Tga, EveryRowLengthConvertsEveryPixel) {
  for (int depth : {24, 32}) {
    for (int width : {1, 2, 3, 4, 5, 7, 8, 9, 67}) {
      SCOPED_TRACE(testing::Message() << depth << " bits, width " << width);
      std::vector<std::vector<Rgb>> rows(3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < width; ++x)
          rows[static_cast<std::size_t>(y)].push_back(
              Rgb{static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(x * 13 + 100), static_cast<std::uint8_t>(255 - x * 3 - y)});
      TgaFile f;
      f.width = static_cast<std::uint16_t>(width);
      f.height = 3;
      f.pixelDepth = static_cast<std::uint8_t>(depth);
      f.pixels = fixtures::TgaPixels(rows, f.pixelDepth, 0xC3);
      Loaded loaded = LoadBytes(f.Build());
      ASSERT_NE(loaded.picture, nullptr);
      std::vector<Rgb> expected;
      for (const auto& row : rows) expected.insert(expected.end(), row.begin(), row.end());
      EXPECT_EQ(ReadAll(*loaded.picture), expected);
      for (int i = 0; i < width * 3; ++i) ASSERT_EQ(loaded.picture->RgbPixels[4 * i + 3], 0) << i;
    }
  }
}

TEST(Tga, FirstStoredRowIsTheTopWhateverTheDescriptorSays) {
  for (std::uint8_t descriptor : {0x00, 0x20, 0x10, 0x08}) {
    TgaFile f = Picture3x2(24);
    f.descriptor = descriptor;
    Loaded loaded = LoadBytes(f.Build());
    ASSERT_NE(loaded.picture, nullptr);
    EXPECT_EQ(ReadAt(*loaded.picture, 0, 0).rgb, (Rgb{1, 2, 3})) << int{descriptor};
  }
}

TEST(Tga, DataAfterThePixelsIsIgnored) {
  TgaFile f = Picture3x2(24);
  f.pixels.resize(f.pixels.size() + 500, 0x55);
  EXPECT_NE(LoadBytes(f.Build()).picture, nullptr);
}

struct TgaRefusal {
  const char* what;
  TgaFile file;
};

class TgaRefusals : public ::testing::TestWithParam<TgaRefusal> {};

TEST_P(TgaRefusals, FailWithoutAReport) {
  RaisedErrors errors;
  Loaded loaded = LoadBytes(GetParam().file.Build());
  EXPECT_EQ(loaded.picture, nullptr);
  EXPECT_EQ(loaded.status, ErrNoMemory);
  EXPECT_TRUE(errors.all().empty());
}

template <typename Change>
TgaFile With(TgaFile f, Change change) {
  change(f);
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TgaRefusals,
    ::testing::Values(
        TgaRefusal{"one_row_short", With(Picture3x2(24), [](TgaFile& f) { f.pixels.resize(9); })},
        TgaRefusal{"one_byte_short", With(Picture3x2(32), [](TgaFile& f) { f.pixels.pop_back(); })},
        TgaRefusal{"width_beyond_16_bit_fields", With(Picture3x2(24), [](TgaFile& f) { f.width = 40000; })},
        TgaRefusal{"larger_than_the_file", With(Picture3x2(24), [](TgaFile& f) { f.width = 16000; f.height = 16000; })}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Tga, IdentificationFieldMakesTheFileUnrecognised) {
  TgaFile f = Picture3x2(24);
  f.idLength = 4;
  RaisedErrors errors;
  EXPECT_EQ(LoadBytes(f.Build()).picture, nullptr);
  EXPECT_EQ(errors.Places(), (std::vector<std::string>{Place("resio/LOADIMG", 150, ErrUnsupported)}));
}

}  // namespace
