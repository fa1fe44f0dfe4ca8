// The PCX reader: header and end-of-file palettes, packed and planar pixels,
// run-length lines and the refusals.
#include <gtest/gtest.h>

#include "exec/errors.h"
#include "tests/resio/picture_testing.h"
#include "tests/support/pcx_builder.h"

namespace {

using namespace picture_testing;
using fixtures::Bytes;
using fixtures::PcxFile;

// Entry i is {16 * i, 1, 2}, so red alone names the entry: index 3 reads as red 48 and index 15 as
// red 240. The largest, 240, still fits a byte. EndColours keeps red at 3 and counts in green, so
// a picture coloured from the wrong palette can't match by chance.
std::array<Rgb, 16> HeaderColours() {
  std::array<Rgb, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = Rgb{static_cast<std::uint8_t>(i * 16), 1, 2};
  return colours;
}

// Here green carries the index, so entry 12 is {3, 12, 4}. All 256 entries differ, and the last
// one shows whether the whole table was read.
std::array<Rgb, 256> EndColours() {
  std::array<Rgb, 256> colours{};
  for (int i = 0; i < 256; ++i) colours[static_cast<std::size_t>(i)] = Rgb{3, static_cast<std::uint8_t>(i), 4};
  return colours;
}

// The window's last column and row are inclusive, hence the minus one: width 10 gives xMax 9.
// bytesPerLine counts the bytes of one plane in one line and may exceed what the width needs. The
// pixel data is left for the caller to fill in.
PcxFile Sized(int width, int height, std::uint8_t bits, std::uint8_t planes, std::uint16_t bytesPerLine) {
  PcxFile f;
  f.xMax = static_cast<std::uint16_t>(width - 1);
  f.yMax = static_cast<std::uint16_t>(height - 1);
  f.bitsPerPlane = bits;
  f.planes = planes;
  f.bytesPerLine = bytesPerLine;
  f.headerPalette = HeaderColours();
  return f;
}

// Gathers the pixel function's return values, top row first. For pictures with a palette the tests
// expect these to be the palette indices, so pixel decoding can be checked apart from the colours.
std::vector<int> Results(const Picture& picture) {
  std::vector<int> values;
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) values.push_back(ReadAt(picture, x, y).result);
  return values;
}

TEST(PcxPalette, TwoHundredFiftySixColoursComeFromTheEndOfTheFile) {
  PcxFile f = Sized(3, 1, 8, 1, 4);
  // A line holds 4 bytes for 3 pixels, and the trailing 0 is padding that must not show up as a
  // pixel. The value 255 has its top two bits set, so it can only be stored as a run of one.
  f.data = fixtures::PcxEncodeLines({{0, 12, 255, 0}});
  f.endPalette = EndColours();
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->TypeCode, 101);
  EXPECT_EQ(loaded.picture->ColourCount, 256);
  EXPECT_EQ(Results(*loaded.picture), (std::vector<int>{0, 12, 255}));
  EXPECT_EQ(ReadAll(*loaded.picture), (std::vector<Rgb>{{3, 0, 4}, {3, 12, 4}, {3, 255, 4}}));
}

TEST(PcxPalette, WithoutTheMarkerEveryPixelIsBlack) {
  PcxFile f = Sized(3, 1, 8, 1, 4);
  f.data = fixtures::PcxEncodeLines({{0, 12, 255, 0}});
  f.endPalette = EndColours();
  // The palette is still supplied, but the byte that announces it is no longer the expected
  // marker. The indices must come out unchanged, and only the colours fall back to black.
  f.endPaletteMarker = 11;
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(Results(*loaded.picture), (std::vector<int>{0, 12, 255}));
  EXPECT_EQ(ReadAll(*loaded.picture), (std::vector<Rgb>(3, Rgb{0, 0, 0})));

  PcxFile tiny = Sized(2, 1, 8, 1, 2);  // too short to hold a palette block
  // Both bytes are below 192, so they are literals and need no encoding. A PCX header of 128 bytes
  // plus these 2 is far less than the 769 bytes of a marker and 256 colours, so looking for the
  // palette near the end must cope with a file shorter than that.
  tiny.data = {5, 6};
  Loaded small = LoadBytes(tiny.Build());
  ASSERT_NE(small.picture, nullptr);
  EXPECT_EQ(ReadAll(*small.picture), (std::vector<Rgb>(2, Rgb{0, 0, 0})));
}

TEST(PcxPalette, MonochromeTakesTheFirstTwoHeaderEntries) {
  PcxFile f = Sized(10, 1, 1, 1, 2);
  // 0xA0 is 1010 0000 and sets pixels 0 and 2; 0x40 is 0100 0000 and sets pixel 8 + 1 = 9. The
  // last six bits are beyond the width of 10. Both bytes are below 192 and so stand for
  // themselves.
  f.data = {0xA0, 0x40};
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->ColourCount, 2);
  EXPECT_EQ(Results(*loaded.picture), (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(ReadAt(*loaded.picture, 0, 0).rgb, (Rgb{16, 1, 2}));
  EXPECT_EQ(ReadAt(*loaded.picture, 1, 0).rgb, (Rgb{0, 1, 2}));
}

TEST(PcxPixels, TwoBitsLeftmostPixelInTheHighestBits) {
  PcxFile f = Sized(4, 1, 2, 1, 2);
  f.data = {0x1B, 0x00};  // 00 01 10 11
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->Depth, 2);
  EXPECT_EQ(Results(*loaded.picture), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ReadAt(*loaded.picture, 3, 0).rgb, (Rgb{48, 1, 2}));
}

TEST(PcxPixels, FourPlanesGiveBitZeroFromPlaneZero) {
  // The list has each single bit on its own (1, 2, 4, 8), all bits and some mixtures. Planes taken
  // in the wrong order would turn 1 into 8, for instance.
  const std::vector<unsigned> values = {0, 1, 2, 4, 8, 15, 9, 6, 3, 12};
  PcxFile f = Sized(10, 2, 1, 4, 2);
  f.data = fixtures::PcxEncodeLines({fixtures::PcxPlanarLine(values, 4, 2), fixtures::PcxPlanarLine(values, 4, 2)});
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->Depth, 4);
  EXPECT_EQ(loaded.picture->PcxPlanes, 4);
  // Both lines were encoded from the same values, so the second row must repeat the first. That
  // fails if the reader loses its place between lines.
  std::vector<int> expected(values.begin(), values.end());
  expected.insert(expected.end(), values.begin(), values.end());
  EXPECT_EQ(Results(*loaded.picture), expected);
  EXPECT_EQ(ReadAt(*loaded.picture, 5, 1).rgb, (Rgb{240, 1, 2}));
}

TEST(PcxPixels, FourBitsInOnePlaneArePackedTwoToAByte) {
  PcxFile f = Sized(4, 1, 4, 1, 2);
  // The high half of 0x9F is the left pixel, 9, and the low half the next, 15. The depth is 4 as
  // with four planes of one bit, so the reader must go by the plane count to tell the two layouts
  // apart.
  f.data = {0x9F, 0x00};
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->Depth, 4);
  EXPECT_EQ(loaded.picture->ColourCount, 16);
  EXPECT_EQ(Results(*loaded.picture), (std::vector<int>{9, 15, 0, 0}));
  EXPECT_EQ(ReadAt(*loaded.picture, 1, 0).rgb, (Rgb{240, 1, 2}));
}

// One bit in each of two or three planes: bit i of a value from plane i, the
// colours from the header palette.
TEST(PcxPixels, TwoAndThreeBitPlanesMakeFourAndEightColours) {
  const std::vector<unsigned> values = {0, 1, 2, 3, 4, 5, 6, 7, 7, 1};
  for (int planes : {2, 3}) {
    SCOPED_TRACE(planes);
    PcxFile f = Sized(10, 2, 1, static_cast<std::uint8_t>(planes), 2);
    std::vector<unsigned> kept;
    // Keeps only the bits the planes can hold. With two planes 4 becomes 0, 5 becomes 1 and 7
    // becomes 3; with three planes every value stays as it is.
    for (unsigned v : values) kept.push_back(v & ((1u << planes) - 1));
    Bytes line = fixtures::PcxPlanarLine(kept, planes, 2);
    f.data = fixtures::PcxEncodeLines({line, line});
    Loaded loaded = LoadBytes(f.Build());
    ASSERT_NE(loaded.picture, nullptr);
    EXPECT_EQ(loaded.picture->Depth, planes);
    EXPECT_EQ(loaded.picture->ColourCount, 1 << planes);
    std::vector<int> expected(kept.begin(), kept.end());
    expected.insert(expected.end(), kept.begin(), kept.end());
    EXPECT_EQ(Results(*loaded.picture), expected);
    // Pixel 3 holds the value 3, which fits in two planes as well as three, so one expected colour
    // serves both rounds.
    EXPECT_EQ(ReadAt(*loaded.picture, 3, 1).rgb, (Rgb{48, 1, 2}));
  }
}

// Three planes of 8 bits are red, green and blue; a fourth (alpha) is not used.
TEST(PcxPixels, EightBitPlanesAreTrueColour) {
  for (int planes : {3, 4}) {
    SCOPED_TRACE(planes);
    PcxFile f = Sized(3, 2, 8, static_cast<std::uint8_t>(planes), 4);
    std::vector<Bytes> lines;
    for (int y = 0; y < 2; ++y) {
      // A line stores its planes one after another, 4 bytes each for 3 pixels. Pixel (1, 1) is 10
      // + 1 = 11 in red, 111 in green and 211 in blue. The fourth byte of each plane is padding,
      // such as 3, 103 and 203 in the first line, and must not appear.
      Bytes line;
      for (int p = 0; p < planes; ++p)
        for (int x = 0; x < 4; ++x) line.push_back(static_cast<std::uint8_t>(p == 3 ? 0x55 : 100 * p + 10 * y + x));
      lines.push_back(line);
    }
    f.data = fixtures::PcxEncodeLines(lines);
    Loaded loaded = LoadBytes(f.Build());
    ASSERT_NE(loaded.picture, nullptr);
    // The alpha plane still counts towards the depth, giving 32 with four planes, although its
    // 0x55 never reaches a colour.
    EXPECT_EQ(loaded.picture->Depth, 8 * planes);
    EXPECT_EQ(loaded.picture->ColourCount, 0);
    EXPECT_EQ(loaded.picture->ColourTable, nullptr);
    EXPECT_EQ(ReadAll(*loaded.picture), (std::vector<Rgb>{{0, 100, 200}, {1, 101, 201}, {2, 102, 202},
                                                           {10, 110, 210}, {11, 111, 211}, {12, 112, 212}}));
    // Without a palette there is no index to return, and the pixel function answers 1.
    EXPECT_EQ(ReadAt(*loaded.picture, 0, 0).result, 1);
  }
}

// Version 5 monochrome files often leave the header palette empty and mean
// black and white; other versions, and any palette with a colour, keep the
// header's colours.
TEST(PcxPalette, EmptyPaletteOfAVersion5MonochromeFileIsBlackAndWhite) {
  struct Case {
    std::uint8_t version;
    bool emptyPalette;
    // The colour expected for a set bit. {16, 1, 2} is entry 1 of HeaderColours, which must win
    // over black and white even in version 5.
    Rgb one;
  };
  for (const Case& c : {Case{5, true, {255, 255, 255}}, Case{3, true, {0, 0, 0}}, Case{5, false, {16, 1, 2}}}) {
    SCOPED_TRACE(testing::Message() << int{c.version} << (c.emptyPalette ? " empty" : ""));
    PcxFile f = Sized(8, 1, 1, 1, 2);
    f.version = c.version;
    if (c.emptyPalette) f.headerPalette = {};
    // 0x0F leaves pixels 0 to 3 clear and sets 4 to 7, so pixel 0 shows the first palette entry
    // and pixel 7 the second.
    f.data = fixtures::PcxEncodeLines({{0x0F, 0}});
    Loaded loaded = LoadBytes(f.Build());
    ASSERT_NE(loaded.picture, nullptr);
    EXPECT_EQ(ReadAt(*loaded.picture, 0, 0).rgb, c.emptyPalette ? (Rgb{0, 0, 0}) : (Rgb{0, 1, 2}));
    EXPECT_EQ(ReadAt(*loaded.picture, 7, 0).rgb, c.one);
  }
}

TEST(PcxGeometry, WindowOffsetsGiveTheSize) {
  PcxFile f = Sized(1, 1, 8, 1, 10);
  // Both ends of the window count, so the width is 19 - 10 + 1 = 10 and the height 6 - 5 + 1 = 2.
  // These lines replace the corners that Sized set.
  f.xMin = 10;
  f.xMax = 19;
  f.yMin = 5;
  f.yMax = 6;
  f.data = fixtures::PcxEncodeLines({Bytes(10, 1), Bytes(10, 2)});
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->Width, 10);
  EXPECT_EQ(loaded.picture->Height, 2);
}

// The data is the encoded byte stream exactly as it stands in the file, and the values are the
// pixels it must decode to. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct LineCase {
  const char* what;
  int width;
  int height;
  Bytes data;
  std::vector<int> values;
};

class PcxLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(PcxLines, DecodeToTheseValues) {
  const LineCase& c = GetParam();
  // The line length equals the width, so there is no padding and every decoded byte that is kept
  // shows up as a pixel.
  PcxFile f = Sized(c.width, c.height, 8, 1, static_cast<std::uint16_t>(c.width));
  f.data = c.data;
  Loaded loaded = LoadBytes(f.Build());
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(Results(*loaded.picture), c.values);
}

// A byte from 192 up is a run: its low six bits are the count and the next byte the value. 0xC4, 6
// gives four sixes, three for the first line and one for the second, and 0xC2, 1 fills the rest.
// 0xFF, 3 stands for 63 threes, of which two fit. A count of zero still uses up its value byte,
// the 5 after 192.
INSTANTIATE_TEST_SUITE_P(
    Codes, PcxLines,
    ::testing::Values(
        LineCase{"run_of_one", 2, 1, {193, 7, 9}, {7, 9}},
        LineCase{"byte_191_is_a_literal", 2, 1, {191, 0xC1, 200}, {191, 200}},
        LineCase{"count_zero_writes_nothing", 2, 1, {192, 5, 1, 2}, {1, 2}},
        // Runs that cross a line's end go on in the next line.
        LineCase{"run_across_lines", 3, 2, {0xC4, 6, 0xC2, 1}, {6, 6, 6, 6, 1, 1}},
        LineCase{"run_past_the_last_line_is_dropped", 2, 1, {0xFF, 3}, {3, 3}},
        LineCase{"data_after_the_last_line_is_left", 1, 1, {4, 5, 6}, {4}}),
    [](const auto& info) { return std::string(info.param.what); });

struct PcxRefusal {
  const char* what;
  PcxFile file;
  // The places expected on the error channel, in order. An empty list means the load must fail
  // without raising anything.
  std::vector<std::string> raised;
};

class PcxRefusals : public ::testing::TestWithParam<PcxRefusal> {};

TEST_P(PcxRefusals, FailWithTheirPlace) {
  // Must exist before the load, as it only collects errors raised while it lives.
  RaisedErrors errors;
  Loaded loaded = LoadBytes(GetParam().file.Build());
  EXPECT_EQ(loaded.picture, nullptr);
  // The caller gets this status for each refusal here, even where the raised error is
  // ErrUnsupported.
  EXPECT_EQ(loaded.status, ErrNoMemory);
  EXPECT_EQ(errors.Places(), GetParam().raised);
}

// Takes the file by value and returns the changed copy, so that each table entry can stay a single
// expression.
template <typename Change>
PcxFile With(PcxFile f, Change change) {
  change(f);
  return f;
}

const std::string kDepth = Place("resio/LOADPCX", 193, ErrUnsupported);

// Unsupported pairings of bits and planes raise kDepth; bad sizes and missing data fail silently.
// Five pixels of 4 bits need 3 bytes but have 2, and 40 pixels of 1 bit need 5 bytes per plane but
// have 2. The cut-off file wants 8 pixels, yet after the first 4 it ends on 0xC3, a run without
// its value.
INSTANTIATE_TEST_SUITE_P(
    Cases, PcxRefusals,
    ::testing::Values(
        PcxRefusal{"two_planes_of_8_bits", With(Sized(1, 1, 8, 2, 2), [](PcxFile& f) { f.data = Bytes(4, 1); }), {kDepth}},
        PcxRefusal{"five_planes_of_1_bit", Sized(1, 1, 1, 5, 2), {kDepth}},
        PcxRefusal{"true_colour_line_shorter_than_the_width", With(Sized(5, 1, 8, 3, 4), [](PcxFile& f) { f.data = Bytes(12, 1); }), {}},
        PcxRefusal{"packed_4_bit_line_shorter_than_the_width", With(Sized(5, 1, 4, 1, 2), [](PcxFile& f) { f.data = Bytes(2, 1); }), {}},
        PcxRefusal{"one_plane_of_16_bits", Sized(1, 1, 16, 1, 2), {kDepth}},
        PcxRefusal{"three_planes_of_2_bits", Sized(1, 1, 2, 3, 2), {kDepth}},
        PcxRefusal{"no_planes", Sized(1, 1, 8, 0, 2), {kDepth}},
        PcxRefusal{"end_of_file_in_the_pixels", With(Sized(4, 2, 8, 1, 4), [](PcxFile& f) { f.data = {1, 2, 3, 4, 0xC3}; }), {}},
        PcxRefusal{"line_shorter_than_the_width", With(Sized(88, 1, 8, 1, 12), [](PcxFile& f) { f.data = Bytes(12, 1); }), {}},
        PcxRefusal{"planar_line_shorter_than_the_width", With(Sized(40, 1, 1, 4, 2), [](PcxFile& f) { f.data = Bytes(8, 1); }), {}},
        PcxRefusal{"window_ends_before_it_starts", With(Sized(1, 1, 8, 1, 2), [](PcxFile& f) { f.xMin = 5; f.xMax = 1; }), {}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
