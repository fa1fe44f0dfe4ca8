// The BMP reader: header kinds, bit counts, colour tables, the size check,
// run-length data and the refusals.
#include <gtest/gtest.h>

#include "exec/errors.h"
#include "tests/resio/picture_testing.h"
#include "tests/support/bmp_builder.h"

namespace {

using namespace picture_testing;
using fixtures::BmpFile;
using fixtures::BmpHeader;
using fixtures::Bytes;

std::vector<Rgb> Grey(int n) {
  std::vector<Rgb> colours;
  for (int i = 0; i < n; ++i) colours.push_back(Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i + 1), 9});
  return colours;
}

// Values of the pixel function, top row first.
std::vector<std::vector<int>> Results(const Picture& picture) {
  std::vector<std::vector<int>> rows(static_cast<std::size_t>(picture.Height));
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) rows[static_cast<std::size_t>(y)].push_back(ReadAt(picture, x, y).result);
  return rows;
}

TEST(BmpPixels, IndexedValuesAreReadBottomUpWithTheirTableColours) {
  const std::vector<std::vector<unsigned>> values = {{1, 0, 1, 1, 0, 0, 1, 0, 1}, {0, 1, 0, 0, 1, 1, 0, 1, 0}};
  for (int bits : {1, 4, 8}) {
    SCOPED_TRACE(bits);
    BmpFile f;
    f.width = 9;
    f.height = 2;
    f.bitCount = static_cast<std::uint16_t>(bits);
    std::vector<std::vector<unsigned>> scaled = values;
    for (auto& row : scaled)
      for (auto& v : row) v = v * ((1u << bits) - 1);  // 0 and the highest value
    f.palette = Grey(1 << bits);
    f.pixels = fixtures::BmpIndexedPixels(bits, 9, scaled);
    Loaded loaded = LoadBytes(f.Build());
    ASSERT_NE(loaded.picture, nullptr);
    const Picture& p = *loaded.picture;
    EXPECT_EQ(p.ColourCount, 1 << bits);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 9; ++x) {
        unsigned v = scaled[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        Pixel px = ReadAt(p, x, y);
        EXPECT_EQ(px.result, static_cast<int>(v)) << x << "," << y;
        EXPECT_EQ(px.rgb, Grey(1 << bits)[v]);
      }
    }
  }
}

TEST(BmpPixels, OneBitTopLeftIsBit7OfTheLastStoredRow) {
  BmpFile f;
  f.width = 8;
  f.height = 2;
  f.bitCount = 1;
  f.palette = {{0, 0, 0}, {255, 255, 255}};
  f.pixels = {0x00, 0, 0, 0, 0x80, 0, 0, 0};  // stored row 0 is the bottom row
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(ReadAt(*loaded.picture, 0, 0).result, 1);
  EXPECT_EQ(ReadAt(*loaded.picture, 0, 0).rgb, (Rgb{255, 255, 255}));
  EXPECT_EQ(ReadAt(*loaded.picture, 1, 0).result, 0);
  EXPECT_EQ(ReadAt(*loaded.picture, 0, 1).result, 0);
}

TEST(BmpPixels, FourBitsTakeTheHighNibbleAtEvenX) {
  BmpFile f;
  f.width = 2;
  f.bitCount = 4;
  f.palette = Grey(16);
  f.pixels = {0x3C, 0, 0, 0};
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(ReadAt(*loaded.picture, 0, 0).result, 3);
  EXPECT_EQ(ReadAt(*loaded.picture, 1, 0).result, 12);
}

struct WordCase {
  std::uint16_t word;
  Rgb rgb;
};

TEST(BmpPixels, SixteenBitChannelsAreScaledTo255) {
  const WordCase cases[] = {
      {0x7FFF, {255, 255, 255}}, {0x0000, {0, 0, 0}},  {0x7C00, {255, 0, 0}},   {0x03E0, {0, 255, 0}},
      {0x001F, {0, 0, 255}},     {0x0421, {8, 8, 8}},  {0x8000, {0, 0, 0}},     {0x4210, {132, 132, 132}},
  };
  BmpFile f;
  f.width = static_cast<std::int32_t>(std::size(cases));
  f.bitCount = 16;
  for (const WordCase& c : cases) fixtures::PutLittle16(f.pixels, c.word);
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->ColourTable, nullptr);
  for (int x = 0; x < f.width; ++x) {
    EXPECT_EQ(ReadAt(*loaded.picture, x, 0).rgb, cases[x].rgb) << std::hex << cases[x].word;
    EXPECT_EQ(ReadAt(*loaded.picture, x, 0).result, 1);
  }
}

TEST(BmpPixels, DirectColourHasNoTableAndReturnsOne) {
  for (int bits : {24, 32}) {
    SCOPED_TRACE(bits);
    BmpFile f;
    f.width = 2;
    f.height = 2;
    f.bitCount = static_cast<std::uint16_t>(bits);
    f.pixels = fixtures::BmpDirectPixels(bits, 2, {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {10, 11, 12}}});
    Loaded loaded = LoadBytes(f.Build());
    ASSERT_NE(loaded.picture, nullptr);
    EXPECT_EQ(loaded.picture->ColourCount, 0);
    EXPECT_EQ(ReadAll(*loaded.picture), (std::vector<Rgb>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}));
    EXPECT_EQ(ReadAt(*loaded.picture, 1, 1).result, 1);
  }
}

TEST(BmpHeaders, Os2HeaderReadsThreeByteEntriesAndHasNoTableFrom16Bits) {
  BmpFile f;
  f.header = BmpHeader::Os2;
  f.width = 3;
  f.bitCount = 8;
  f.palette = Grey(256);
  f.pixels = {5, 6, 7, 0};
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->FormatMode, 0);
  EXPECT_EQ(ReadAt(*loaded.picture, 2, 0).rgb, (Rgb{7, 8, 9}));

  for (std::uint16_t bits : {16, 24}) {
    BmpFile direct;
    direct.header = BmpHeader::Os2;
    direct.width = 1;
    direct.bitCount = bits;
    direct.pixels = {0xFF, 0x7F, 0x7F, 0};
    Loaded read = LoadBytes(direct.Build());
    ASSERT_NE(read.picture, nullptr) << bits;
    EXPECT_EQ(read.picture->ColourTable, nullptr);
  }
}

TEST(BmpColourTable, OnlyStoredEntriesAreReadTheRestStayBlack) {
  // An 8-bit picture saved with 16 colours: the pixel data follows entry 15.
  BmpFile f;
  f.width = 4;
  f.bitCount = 8;
  f.coloursUsed = 16;
  f.palette = Grey(16);
  f.pixels = {3, 15, 16, 255};
  RaisedErrors errors;
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_TRUE(errors.all().empty());
  EXPECT_EQ(loaded.picture->ColourCount, 256);
  EXPECT_EQ(ReadAll(*loaded.picture), (std::vector<Rgb>{{3, 4, 9}, {15, 16, 9}, {0, 0, 0}, {0, 0, 0}}));
}

TEST(BmpColourTable, EntriesNeverComeFromPastThePixelDataOffset) {
  // An OS/2 file with a short table: the offset says where the pixels start.
  BmpFile f;
  f.header = BmpHeader::Os2;
  f.width = 2;
  f.bitCount = 8;
  f.palette = Grey(10);
  f.pixels = {9, 10, 0, 0};
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(ReadAll(*loaded.picture), (std::vector<Rgb>{{9, 10, 9}, {0, 0, 0}}));
}

TEST(BmpColourTable, ColoursUsedOutOfRangeMeansAFullTable) {
  for (std::uint32_t used : {0u, 300u}) {
    BmpFile f;
    f.width = 1;
    f.bitCount = 4;
    f.coloursUsed = used;
    f.palette = Grey(16);
    f.pixels = {0xF0, 0, 0, 0};
    Loaded loaded = LoadBytes(f.Build());
    ASSERT_NE(loaded.picture, nullptr) << used;
    EXPECT_EQ(ReadAt(*loaded.picture, 0, 0).rgb, (Rgb{15, 16, 9}));
  }
}

struct RefusalCase {
  const char* what;
  BmpFile file;
  std::vector<std::string> raised;  // empty: refused without a report
};

class BmpRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BmpRefusal, FailsWithItsPlace) {
  RaisedErrors errors;
  Loaded loaded = LoadBytes(GetParam().file.Build());
  EXPECT_EQ(loaded.picture, nullptr);
  EXPECT_EQ(loaded.status, ErrNoMemory);
  EXPECT_EQ(errors.Places(), GetParam().raised);
}

BmpFile Plain(std::int32_t width, std::int32_t height, std::uint16_t bits) {
  BmpFile f;
  f.width = width;
  f.height = height;
  f.bitCount = bits;
  if (bits < 16) f.palette = Grey(1 << bits);
  if (width > 0) f.pixels = Bytes(fixtures::BmpRowBytes(bits, width) * static_cast<std::size_t>(height < 0 ? -height : height), 0);
  return f;
}

template <typename Change>
BmpFile With(BmpFile f, Change change) {
  change(f);
  return f;
}

const std::string kUnsupported390 = Place("resio/LOADBMP", 390, ErrUnsupported);

INSTANTIATE_TEST_SUITE_P(
    Cases, BmpRefusal,
    ::testing::Values(
        RefusalCase{"bit_fields_16", With(Plain(2, 2, 16), [](BmpFile& f) { f.compression = 3; }), {kUnsupported390}},
        RefusalCase{"bit_fields_32", With(Plain(2, 2, 32), [](BmpFile& f) { f.compression = 3; }), {kUnsupported390}},
        RefusalCase{"bit_count_2", Plain(2, 2, 2), {Place("resio/LOADBMP", 413, ErrUnsupported)}},
        RefusalCase{"bit_count_64", Plain(2, 2, 64), {Place("resio/LOADBMP", 413, ErrUnsupported)}},
        RefusalCase{"header_108", With(Plain(2, 2, 24), [](BmpFile& f) { f.headerSize = 108; }),
                    {Place("resio/LOADBMP", 547, ErrUnsupported)}},
        RefusalCase{"header_124", With(Plain(2, 2, 24), [](BmpFile& f) { f.headerSize = 124; }),
                    {Place("resio/LOADBMP", 547, ErrUnsupported)}},
        RefusalCase{"rle4", With(Plain(2, 2, 4), [](BmpFile& f) { f.compression = 2; f.pixels = {0, 1}; }),
                    {Place("resio/LOADBMP", 201, ErrUnsupported)}},
        RefusalCase{"file_size_field_too_small", With(Plain(4, 4, 24), [](BmpFile& f) { f.fileSizeField = 54 + 47; }),
                    {Place("resio/LOADBMP", 297, ErrShortData)}},
        RefusalCase{"data_cut_short", With(Plain(4, 4, 24), [](BmpFile& f) { f.pixels.resize(40); f.fileSizeField = 200; }), {}},
        RefusalCase{"table_cut_short", With(Plain(1, 1, 8), [](BmpFile& f) { f.palette.resize(100); f.pixels.clear(); f.pixelOffsetField = 2000; }), {}},
        RefusalCase{"negative_width", Plain(-4, 2, 8), {}},
        RefusalCase{"width_beyond_16_bits", With(Plain(1, 1, 24), [](BmpFile& f) { f.width = 40000; }), {}},
        RefusalCase{"height_beyond_16_bits", With(Plain(1, 1, 24), [](BmpFile& f) { f.height = 70000; }), {}},
        RefusalCase{"row_beyond_16_bits", With(Plain(1, 1, 32), [](BmpFile& f) { f.width = 20000; }), {}},
        RefusalCase{"top_down_rle8", With(Plain(2, -2, 8), [](BmpFile& f) { f.compression = 1; f.pixels = {0, 1}; }), {}},
        RefusalCase{"rle_size_beyond_the_file", With(Plain(2, 2, 8), [](BmpFile& f) { f.compression = 1; f.pixels = {0, 1}; f.imageSize = 0x7FFFFFF0; }), {}},
        RefusalCase{"rle_size_zero", With(Plain(2, 2, 8), [](BmpFile& f) { f.compression = 1; f.pixels = {0, 1}; f.imageSize = 0; }), {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(BmpSizeCheck, FileSizeFieldMatters) {
  // Too small a file-size field refuses uncompressed data only; a field
  // smaller than the headers wraps around and passes.
  BmpFile rle = Plain(2, 2, 8);
  rle.compression = 1;
  rle.pixels = {2, 7, 0, 0, 2, 8, 0, 1};
  rle.fileSizeField = 60;
  Loaded read = LoadBytes(rle.Build());
  ASSERT_NE(read.picture, nullptr);
  EXPECT_EQ(Results(*read.picture), (std::vector<std::vector<int>>{{8, 8}, {7, 7}}));

  BmpFile wraps = Plain(2, 2, 24);
  wraps.fileSizeField = 26;
  EXPECT_NE(LoadBytes(wraps.Build()).picture, nullptr);
}

TEST(BmpTopDown, NegativeHeightMakesTheFirstStoredRowTheTop) {
  BmpFile f = Plain(3, -3, 8);
  f.pixels = fixtures::BmpIndexedPixels(8, 3, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, true);
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->Height, 3);
  EXPECT_EQ(Results(*loaded.picture), (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
}

TEST(BmpCompression, CodesFromFourOnAreReadAsUncompressedWithoutTheSizeCheck) {
  BmpFile f = Plain(1, 1, 24);
  f.compression = 5;
  f.pixels = {1, 2, 3, 0};
  f.fileSizeField = 10;
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->FormatMode, 5);
  EXPECT_EQ(ReadAt(*loaded.picture, 0, 0).rgb, (Rgb{3, 2, 1}));
}

struct RleCase {
  const char* what;
  int width;
  int height;
  Bytes codes;
  std::vector<std::vector<int>> topRowFirst;
};

class BmpRle8 : public ::testing::TestWithParam<RleCase> {};

TEST_P(BmpRle8, DecodesToTheStoredRows) {
  const RleCase& c = GetParam();
  BmpFile f = Plain(c.width, c.height, 8);
  f.compression = 1;
  f.pixels = c.codes;
  RaisedErrors errors;
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_TRUE(errors.all().empty());
  EXPECT_EQ(loaded.picture->FormatMode, 1);
  EXPECT_EQ(loaded.picture->PackedSize, static_cast<std::int32_t>(c.codes.size()));
  EXPECT_EQ(Results(*loaded.picture), c.topRowFirst);
}

// Rows are written bottom (stored row 0) first, so the expected pictures read
// upwards. Width 4 gives 4-byte stored rows.
INSTANTIATE_TEST_SUITE_P(
    Codes, BmpRle8,
    ::testing::Values(
        RleCase{"runs_and_line_ends", 4, 2, {2, 5, 2, 6, 0, 0, 4, 7, 0, 1}, {{7, 7, 7, 7}, {5, 5, 6, 6}}},
        RleCase{"odd_literal_is_padded", 4, 2, {0, 3, 1, 2, 3, 0, 0, 0, 1, 9, 0, 1}, {{9, 0, 0, 0}, {1, 2, 3, 0}}},
        RleCase{"even_literal", 4, 1, {0, 4, 1, 2, 3, 4, 0, 1}, {{1, 2, 3, 4}}},
        RleCase{"delta_right_and_up", 4, 3, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, {{0, 0, 0, 0}, {0, 0, 0, 2}, {1, 0, 0, 0}}},
        RleCase{"delta_wider_than_a_row_moves_down_whole_rows", 4, 4, {0, 2, 9, 0, 1, 5, 0, 1},
                {{0, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        RleCase{"no_end_code", 4, 2, {2, 3}, {{0, 0, 0, 0}, {3, 3, 0, 0}}},
        RleCase{"run_continues_into_the_next_row", 4, 2, {6, 4, 0, 1}, {{4, 4, 0, 0}, {4, 4, 4, 4}}},
        RleCase{"line_end_after_a_long_run_goes_from_its_own_row", 4, 3, {6, 4, 0, 0, 1, 8, 0, 1},
                {{0, 0, 0, 0}, {8, 4, 0, 0}, {4, 4, 4, 4}}},
        RleCase{"run_past_the_block_is_clipped", 4, 2, {255, 6, 2, 9, 0, 1}, {{6, 6, 6, 6}, {6, 6, 6, 6}}},
        RleCase{"literal_past_the_block_is_clipped", 2, 1, {0, 5, 1, 2, 3, 4, 5, 0}, {{1, 2}}},
        RleCase{"delta_past_the_block_ends_decoding", 4, 2, {0, 2, 0, 5, 3, 3}, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
        RleCase{"literal_cut_by_the_end_of_data", 4, 1, {0, 4, 1, 2}, {{1, 2, 0, 0}}},
        RleCase{"lone_count_at_the_end", 4, 1, {2, 3, 5}, {{3, 3, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
