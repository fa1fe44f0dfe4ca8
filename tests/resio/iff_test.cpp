// The IFF ILBM reader: chunk walking, BODY decoding and the colour modes.
#include <gtest/gtest.h>

#include "exec/errors.h"
#include "resio/planar.h"
#include "tests/resio/picture_testing.h"
#include "tests/support/ilbm_builder.h"

namespace {

using namespace picture_testing;
using fixtures::BmhdChunk;
using fixtures::BodyChunk;
using fixtures::Bytes;
using fixtures::CamgChunk;
using fixtures::CmapChunk;
using fixtures::IffChunk;
using fixtures::IffForm;
using fixtures::IlbmHeader;

using Values = std::vector<std::vector<std::uint32_t>>;

std::vector<Rgb> Ramp(int n) {
  std::vector<Rgb> colours;
  for (int i = 0; i < n; ++i)
    colours.push_back(Rgb{static_cast<std::uint8_t>(i * 2), static_cast<std::uint8_t>(i + 100), static_cast<std::uint8_t>(255 - i)});
  return colours;
}

Values Row(std::vector<std::uint32_t> values) { return {std::move(values)}; }

std::vector<int> Results(const Picture& picture) {
  std::vector<int> all;
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) all.push_back(ReadAt(picture, x, y).result);
  return all;
}

const std::string kBadStructure = Place("resio/READPICT", 346, ErrBadStructure);

TEST(IffChunks, ChunkOrderDoesNotMatterBeforeTheBody) {
  IlbmHeader h{4, 1, 3, 0, 1};
  Values values = Row({1, 7, 0, 5});
  Bytes usual = IffForm("ILBM", {BmhdChunk(h), CmapChunk(Ramp(8)), CamgChunk(0), BodyChunk(h, values)});
  Bytes other = IffForm("ILBM", {CmapChunk(Ramp(8)), CamgChunk(0), BmhdChunk(h), BodyChunk(h, values)});
  Loaded a = LoadBytes(usual);
  Loaded b = LoadBytes(other);
  ASSERT_NE(a.picture, nullptr);
  ASSERT_NE(b.picture, nullptr);
  EXPECT_EQ(a.picture->TypeCode, 1);
  EXPECT_EQ(Results(*a.picture), (std::vector<int>{1, 7, 0, 5}));
  EXPECT_EQ(ReadAll(*a.picture), ReadAll(*b.picture));
  EXPECT_EQ(ReadAt(*a.picture, 1, 0).rgb, Ramp(8)[7]);
}

TEST(IffChunks, UnknownChunksOfOddSizeAndNestedGroupsAreSkipped) {
  IlbmHeader h{4, 1, 2, 0, 0};
  IffChunk odd{"ANNO", {'a', 'b', 'c'}};
  IffChunk nested = fixtures::IffGroup("FORM", "ILBM", {BmhdChunk(IlbmHeader{9, 9, 9, 0, 0})});
  IffChunk list = fixtures::IffGroup("LIST", "ILBM", {IffChunk{"ABCD", {1}}});
  IffChunk cat = fixtures::IffGroup("CAT ", "ILBM", {});
  Loaded loaded = LoadBytes(
      IffForm("ILBM", {BmhdChunk(h), odd, nested, list, cat, CmapChunk(Ramp(4)), BodyChunk(h, Row({3, 2, 1, 0}))}));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->Width, 4);
  EXPECT_EQ(Results(*loaded.picture), (std::vector<int>{3, 2, 1, 0}));
}

TEST(IffChunks, DataAfterTheBodyIsNotRead) {
  IlbmHeader h{2, 1, 1, 0, 0};
  IffChunk body = BodyChunk(h, Row({1, 0}));
  body.data.resize(body.data.size() + 10, 0xFF);
  Loaded loaded = LoadBytes(IffForm("ILBM", {BmhdChunk(h), CmapChunk(Ramp(2)), body, IffChunk{"JUNK", {1, 2}}}));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(Results(*loaded.picture), (std::vector<int>{1, 0}));
}

struct StructureCase {
  const char* what;
  Bytes file;
};

class IffStructure : public ::testing::TestWithParam<StructureCase> {};

TEST_P(IffStructure, IsRefusedAsBadStructure) {
  RaisedErrors errors;
  Loaded loaded = LoadBytes(GetParam().file);
  EXPECT_EQ(loaded.picture, nullptr);
  EXPECT_EQ(loaded.status, ErrNoMemory);
  EXPECT_EQ(errors.Places(), std::vector<std::string>{kBadStructure});
}

const IlbmHeader kSmall{8, 2, 2, 0, 1};
const Values kSmallValues = {{0, 1, 2, 3, 3, 2, 1, 0}, {1, 1, 1, 1, 2, 2, 2, 2}};

Bytes Good(std::vector<IffChunk> extra = {}) {
  std::vector<IffChunk> chunks{BmhdChunk(kSmall), CmapChunk(Ramp(4))};
  chunks.insert(chunks.end(), extra.begin(), extra.end());
  chunks.push_back(BodyChunk(kSmall, kSmallValues));
  return IffForm("ILBM", chunks);
}

Bytes Truncated(Bytes file, std::size_t cut) {
  file.resize(file.size() - cut);
  return file;
}

Bytes WithHeader(IlbmHeader h, Values values) {
  return IffForm("ILBM", {BmhdChunk(h), CmapChunk(Ramp(2)), BodyChunk(h, values)});
}

Bytes ByteRun1Body(IlbmHeader h, Bytes body) {
  return IffForm("ILBM", {BmhdChunk(h), CmapChunk(Ramp(2)), IffChunk{"BODY", std::move(body)}});
}

Bytes ShortBmhd() {
  IffChunk bmhd = BmhdChunk(kSmall);
  bmhd.data.resize(18);
  return IffForm("ILBM", {bmhd, BodyChunk(kSmall, kSmallValues)});
}

Bytes ShortCamg() {
  IffChunk camg{"CAMG", {0, 0}};
  return Good({camg});
}

template <typename Change>
Bytes With(Bytes file, Change change) {
  change(file);
  return file;
}

Bytes OddFormSize() {
  Bytes file = Good();
  file.push_back(0);
  file[7] = static_cast<std::uint8_t>(file[7] + 1);
  return file;
}

Bytes ChunkLargerThanTheForm() {
  Bytes file = Good({IffChunk{"ANNO", {1, 2}, 1000}});
  return file;
}

Bytes ZeroIdentifier() { return Good({IffChunk{std::string(4, '\0'), {1, 2}}}); }

INSTANTIATE_TEST_SUITE_P(
    Cases, IffStructure,
    ::testing::Values(
        StructureCase{"file_shorter_than_its_form", Truncated(Good(), 1)},
        StructureCase{"chunk_beyond_the_form", ChunkLargerThanTheForm()},
        StructureCase{"identifier_not_positive", ZeroIdentifier()},
        StructureCase{"prop_inside_the_form", Good({fixtures::IffGroup("PROP", "ILBM", {})})},
        StructureCase{"no_body", IffForm("ILBM", {BmhdChunk(kSmall), CmapChunk(Ramp(4))})},
        StructureCase{"body_before_bmhd", IffForm("ILBM", {BodyChunk(kSmall, kSmallValues), BmhdChunk(kSmall)})},
        StructureCase{"bmhd_of_18_bytes", ShortBmhd()},
        StructureCase{"camg_of_2_bytes", ShortCamg()},
        StructureCase{"compression_2", WithHeader(IlbmHeader{8, 1, 1, 0, 2}, Row({1}))},
        StructureCase{"width_beyond_16_bit_fields", WithHeader(IlbmHeader{40000, 1, 1, 0, 1}, Row({1}))},
        StructureCase{"more_than_32_planes", WithHeader(IlbmHeader{8, 1, 33, 0, 0}, Row({1}))},
        StructureCase{"32_planes_and_a_mask", WithHeader(IlbmHeader{8, 1, 32, 1, 0}, Row({1}))},
        StructureCase{"form_more_than_a_byte_past_the_file", With(Good(), [](Bytes& f) { f[7] = static_cast<std::uint8_t>(f[7] + 2); })},
        StructureCase{"pbm_of_16_planes", IffForm("PBM ", {BmhdChunk(IlbmHeader{2, 1, 16, 0, 0}), IffChunk{"BODY", Bytes(4, 0)}})},
        StructureCase{"acbm_planes_cut_short", IffForm("ACBM", {BmhdChunk(IlbmHeader{16, 2, 2, 0, 0}), IffChunk{"ABIT", Bytes(6, 0)}})},
        StructureCase{"acbm_without_abit", IffForm("ACBM", {BmhdChunk(kSmall), CmapChunk(Ramp(4)), BodyChunk(kSmall, kSmallValues)})},
        StructureCase{"byterun1_out_of_data", ByteRun1Body(IlbmHeader{16, 2, 1, 0, 1}, {0xFF, 7})},
        StructureCase{"uncompressed_row_short", ByteRun1Body(IlbmHeader{16, 2, 1, 0, 0}, {1, 2, 3})}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(IffChunks, ByteRun1NoOperationCodeIsSkipped) {
  Loaded loaded = LoadBytes(ByteRun1Body(IlbmHeader{16, 1, 1, 0, 1}, {0x80, 0x00, 0x80, 0x80, 0x00, 0x80}));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(ReadAt(*loaded.picture, 0, 0).result, 1);
  EXPECT_EQ(ReadAt(*loaded.picture, 1, 0).result, 0);
  EXPECT_EQ(ReadAt(*loaded.picture, 8, 0).result, 1);
}

TEST(IffBody, Width4064IsRead) {
  IlbmHeader h{4064, 2, 1, 0, 1};
  std::vector<std::uint32_t> row(4064, 0);
  row[4063] = 1;
  Loaded loaded = LoadBytes(WithHeader(h, {row, row}));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(ReadAt(*loaded.picture, 4063, 1).result, 1);
  EXPECT_EQ(ReadAt(*loaded.picture, 4062, 1).result, 0);
}

TEST(IffBody, UncompressedAndByteRun1ReadAlike) {
  IlbmHeader plain{21, 3, 5, 0, 0};
  IlbmHeader packed{21, 3, 5, 0, 1};
  Values values(3);
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 21; ++x) values[y].push_back((x * x + y * 7) % 32);
  Loaded a = LoadBytes(IffForm("ILBM", {BmhdChunk(plain), CmapChunk(Ramp(32)), BodyChunk(plain, values)}));
  Loaded b = LoadBytes(IffForm("ILBM", {BmhdChunk(packed), CmapChunk(Ramp(32)), BodyChunk(packed, values)}));
  ASSERT_NE(a.picture, nullptr);
  ASSERT_NE(b.picture, nullptr);
  std::vector<int> expected;
  for (const auto& row : values) expected.insert(expected.end(), row.begin(), row.end());
  EXPECT_EQ(Results(*a.picture), expected);
  EXPECT_EQ(Results(*b.picture), expected);
  EXPECT_EQ(a.picture->BitPlanes.BytesPerRow, 4);
}

TEST(IffBody, MaskPlaneRowsDoNotChangeTheColours) {
  IlbmHeader masked{10, 2, 3, 1, 1};
  IlbmHeader plain{10, 2, 3, 0, 1};
  Values values = {{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}, {7, 6, 5, 4, 3, 2, 1, 0, 7, 6}};
  Loaded a = LoadBytes(IffForm("ILBM", {BmhdChunk(masked), CmapChunk(Ramp(8)), BodyChunk(masked, values)}));
  Loaded b = LoadBytes(IffForm("ILBM", {BmhdChunk(plain), CmapChunk(Ramp(8)), BodyChunk(plain, values)}));
  ASSERT_NE(a.picture, nullptr);
  ASSERT_NE(b.picture, nullptr);
  EXPECT_EQ(a.picture->BitPlanes.PlaneCount, 3);
  EXPECT_EQ(ReadAll(*a.picture), ReadAll(*b.picture));
  EXPECT_EQ(Results(*a.picture), Results(*b.picture));
}

TEST(IffColourMap, HoldsAtMost256EntriesAndAsManyAsStored) {
  IlbmHeader h{2, 1, 8, 0, 0};
  Loaded big = LoadBytes(IffForm("ILBM", {BmhdChunk(h), CmapChunk(Ramp(300)), BodyChunk(h, Row({255, 1}))}));
  ASSERT_NE(big.picture, nullptr);
  EXPECT_EQ(big.picture->ColourCount, 256);
  EXPECT_EQ(ReadAt(*big.picture, 0, 0).rgb, Ramp(300)[255]);

  Loaded two = LoadBytes(IffForm("ILBM", {BmhdChunk(h), CmapChunk(Ramp(2)), BodyChunk(h, Row({1, 2}))}));
  ASSERT_NE(two.picture, nullptr);
  EXPECT_EQ(two.picture->ColourCount, 2);
  EXPECT_EQ(ReadAt(*two.picture, 0, 0).rgb, Ramp(2)[1]);
  // A value beyond the table is black; the index is still the value.
  EXPECT_EQ(ReadAt(*two.picture, 1, 0).rgb, (Rgb{0, 0, 0}));
  EXPECT_EQ(ReadAt(*two.picture, 1, 0).result, 2);
}

TEST(IffColourMap, ALaterMapReplacesTheCountAndOverwritesItsEntries) {
  IlbmHeader h{3, 1, 2, 0, 0};
  std::vector<Rgb> second = {{9, 9, 9}, {8, 8, 8}};
  Loaded loaded =
      LoadBytes(IffForm("ILBM", {BmhdChunk(h), CmapChunk(Ramp(4)), CmapChunk(second), BodyChunk(h, Row({1, 2, 3}))}));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->ColourCount, 2);
  EXPECT_EQ(ReadAll(*loaded.picture), (std::vector<Rgb>{{8, 8, 8}, {0, 0, 0}, {0, 0, 0}}));
}

TEST(IffColourModes, HalfBrightValue37IsEntry5AtHalfIntensity) {
  IlbmHeader h{3, 1, 6, 0, 1};
  std::vector<Rgb> colours = Ramp(32);
  colours[5] = {201, 100, 51};
  Loaded loaded =
      LoadBytes(IffForm("ILBM", {BmhdChunk(h), CmapChunk(colours), CamgChunk(0x80), BodyChunk(h, Row({37, 5, 31}))}));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->FormatMode, 0x80);
  EXPECT_EQ(ReadAt(*loaded.picture, 0, 0).rgb, (Rgb{100, 50, 25}));
  EXPECT_EQ(ReadAt(*loaded.picture, 0, 0).result, 37);
  EXPECT_EQ(ReadAt(*loaded.picture, 1, 0).rgb, (Rgb{201, 100, 51}));
  EXPECT_EQ(ReadAt(*loaded.picture, 2, 0).rgb, colours[31]);
}

TEST(IffColourModes, HoldAndModify6ChangesOneComponentAndStartsEachRowFromEntry0) {
  IlbmHeader h{5, 2, 6, 0, 1};
  std::vector<Rgb> colours(16, Rgb{0, 0, 0});
  colours[0] = {0x10, 0x20, 0x30};
  colours[3] = {0xFF, 0x7F, 0x0F};
  Values values = {{0x15, 0x2A, 0x37, 0x03, 0x20}, {0x1F, 0x01, 0x30, 0x10, 0x2F}};
  Loaded loaded =
      LoadBytes(IffForm("ILBM", {BmhdChunk(h), CmapChunk(colours), CamgChunk(0x800), BodyChunk(h, values)}));
  ASSERT_NE(loaded.picture, nullptr);
  const Picture& p = *loaded.picture;
  EXPECT_EQ(p.Depth, 6);
  EXPECT_EQ(p.PlanesPerColour, 4);
  EXPECT_EQ(p.BitPlanes.PlaneCount, 12);
  EXPECT_EQ(p.ColourTable, nullptr);
  EXPECT_EQ(p.ColourCount, 0);
  EXPECT_EQ(ReadAll(p), (std::vector<Rgb>{
                            {0x10, 0x20, 0x50}, {0xA0, 0x20, 0x50}, {0xA0, 0x70, 0x50}, {0xF0, 0x70, 0x00}, {0x00, 0x70, 0x00},
                            {0x10, 0x20, 0xF0}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}, {0xF0, 0x00, 0x00},
                        }));
  EXPECT_EQ(ReadAt(p, 0, 0).result, 1);
}

TEST(IffColourModes, HoldAndModify8UsesTheTopTwoBitsAsControl) {
  IlbmHeader h{4, 1, 8, 0, 1};
  std::vector<Rgb> colours(64, Rgb{0, 0, 0});
  colours[0] = {4, 8, 12};
  colours[63] = {252, 248, 244};
  Values values = {{0x40 | 33, 0x80 | 17, 0xC0 | 63, 63}};
  Loaded loaded =
      LoadBytes(IffForm("ILBM", {BmhdChunk(h), CmapChunk(colours), CamgChunk(0x800), BodyChunk(h, values)}));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->BitPlanes.PlaneCount, 18);
  EXPECT_EQ(ReadAll(*loaded.picture),
            (std::vector<Rgb>{{4, 8, 132}, {68, 8, 132}, {68, 252, 132}, {252, 248, 244}}));
}

TEST(IffColourModes, TwentyFourPlanesAreRedGreenBlueLeastSignificantFirst) {
  IlbmHeader h{4, 1, 24, 0, 1};
  Values values = Row({0x000001, 0x800000, 0x00FF00, 0x123456});
  Loaded loaded = LoadBytes(IffForm("ILBM", {BmhdChunk(h), BodyChunk(h, values)}));
  ASSERT_NE(loaded.picture, nullptr);
  const Picture& p = *loaded.picture;
  EXPECT_EQ(p.PlanesPerColour, 8);
  EXPECT_EQ(p.ComponentShift, 0);
  EXPECT_EQ(p.ComponentUnit, 1);
  EXPECT_EQ(p.ColourTable, nullptr);
  EXPECT_EQ(ReadAll(p), (std::vector<Rgb>{{1, 0, 0}, {0, 0, 128}, {0, 255, 0}, {0x56, 0x34, 0x12}}));
}

TEST(IffColourModes, TrueColourWithFewerPlanesWeighsTheFirstPlaneHigher) {
  IlbmHeader h{2, 1, 12, 0, 0};  // four planes per component
  Loaded loaded = LoadBytes(IffForm("ILBM", {BmhdChunk(h), BodyChunk(h, Row({0xF21, 0x00F}))}));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->ComponentUnit, 16);
  EXPECT_EQ(ReadAll(*loaded.picture), (std::vector<Rgb>{{0x10, 0x20, 0xF0}, {0xF0, 0, 0}}));
}

TEST(IffColourModes, MoreThan24PlanesKeepTheEightMostSignificantOfEachComponent) {
  IlbmHeader h{2, 1, 27, 0, 0};  // nine planes per component
  std::uint32_t red = 0x1FF, green = 0x002, blue = 0x100;
  Loaded loaded = LoadBytes(IffForm("ILBM", {BmhdChunk(h), BodyChunk(h, Row({red | green << 9 | blue << 18, 0}))}));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->PlanesPerColour, 9);
  EXPECT_EQ(ReadAll(*loaded.picture), (std::vector<Rgb>{{0xFF, 0x01, 0x80}, {0, 0, 0}}));
}

TEST(IffColourModes, HoldAndModifyNeedsAColourTable) {
  IlbmHeader h{2, 1, 6, 0, 0};
  Loaded loaded = LoadBytes(IffForm("ILBM", {BmhdChunk(h), CamgChunk(0x800), BodyChunk(h, Row({0x3F, 0x15}))}));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->PlanesPerColour, 2);  // plain true colour, 6 / 3 planes per component
  EXPECT_EQ(loaded.picture->BitPlanes.PlaneCount, 6);
}

}  // namespace

namespace {

// Planar pictures are read through decoded groups of sixty-four pixels kept
// between calls; the colours must not depend on the order of the reads, and
// a row's last group may be cut short by its end.
std::uint32_t Scrambled(int x, int y, std::uint32_t seed) {
  return (static_cast<std::uint32_t>(x * 40503 + y * 9973) * seed) >> 5;
}

Bytes PlanarPicture(int width, int height, int planes, std::uint32_t seed, std::vector<IffChunk> extra = {}) {
  IlbmHeader h{static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), static_cast<std::uint8_t>(planes), 0, 1};
  Values values(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      values[static_cast<std::size_t>(y)].push_back(Scrambled(x, y, seed) & ((1u << planes) - 1));
  std::vector<IffChunk> chunks{BmhdChunk(h)};
  chunks.insert(chunks.end(), extra.begin(), extra.end());
  chunks.push_back(BodyChunk(h, values));
  return IffForm("ILBM", chunks);
}

struct PlanarCase {
  const char* name;
  int planes;
  std::vector<IffChunk> extra;
};

// Widths of one group cut short, whole groups, and whole groups and one cut
// short by the end of the row, with and without padding after the last pixel.
const int kGroupWidths[] = {21, 64, 128, 150, 160};

class IffPlanarReads : public testing::TestWithParam<PlanarCase> {};

TEST_P(IffPlanarReads, DoNotDependOnTheOrderOfReads) {
  for (int width : kGroupWidths) {
    SCOPED_TRACE(width);
    Loaded loaded = LoadBytes(PlanarPicture(width, 7, GetParam().planes, 2654435761u, GetParam().extra));
    ASSERT_NE(loaded.picture, nullptr);
    const Picture& p = *loaded.picture;
    std::vector<Rgb> inOrder = ReadAll(p);
    std::vector<int> results = Results(p);
    auto at = [&](int x, int y) { return static_cast<std::size_t>(y * width + x); };
    // Columns first, rows in steps that share row slots, then backwards.
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < 7; ++y) {
        Pixel read = ReadAt(p, x, y);
        ASSERT_EQ(read.rgb, inOrder[at(x, y)]);
        ASSERT_EQ(read.result, results[at(x, y)]);
      }
    for (int i = width * 7; i-- > 0;) ASSERT_EQ(ReadAt(p, i % width, i / width).rgb, inOrder[static_cast<std::size_t>(i)]);
    for (int y = 0; y < 7; y += 4)
      for (int x = 0; x < width; ++x) ASSERT_EQ(ReadAt(p, x, y).rgb, inOrder[at(x, y)]);
  }
}

TEST_P(IffPlanarReads, MatchThePlanesBitByBit) {
  const int planes = GetParam().planes;
  for (int width : kGroupWidths) {
    SCOPED_TRACE(width);
    Loaded loaded = LoadBytes(PlanarPicture(width, 5, planes, 2246822519u, GetParam().extra));
    ASSERT_NE(loaded.picture, nullptr);
    const Picture& p = *loaded.picture;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint32_t v = ReadPlaneValue(&p.BitPlanes, x, y);
        ASSERT_EQ(v, Scrambled(x, y, 2246822519u) & ((1u << planes) - 1)) << x << "," << y;
        Pixel read = ReadAt(p, x, y);
        if (p.ColourCount == 0) {
          // True colour: each component's planes, its first plane weighing
          // 1 << (8 - planes per component).
          int d = planes / 3;
          auto component = [&](int group) {
            return static_cast<std::uint8_t>(((v >> (group * d)) & ((1u << d) - 1)) << (8 - d));
          };
          ASSERT_EQ(read.rgb, (Rgb{component(0), component(1), component(2)})) << x << "," << y;
        } else {
          ASSERT_EQ(read.result, static_cast<int>(v)) << x << "," << y;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    ColourModes, IffPlanarReads,
    testing::Values(PlanarCase{"true_colour_3", 3, {}}, PlanarCase{"true_colour_12", 12, {}},
                    PlanarCase{"true_colour_18", 18, {}}, PlanarCase{"true_colour_24", 24, {}},
                    PlanarCase{"indexed_1", 1, {CmapChunk(Ramp(2))}}, PlanarCase{"indexed_5", 5, {CmapChunk(Ramp(32))}},
                    PlanarCase{"indexed_8_short_map", 8, {CmapChunk(Ramp(200))}},
                    PlanarCase{"half_bright", 6, {CmapChunk(Ramp(32)), CamgChunk(0x80)}}),
    [](const testing::TestParamInfo<PlanarCase>& info) { return std::string(info.param.name); });

// Hold-and-modify rows of several groups, the last cut short, against the
// rules: each row starts from entry 0, control 00 takes the entry of the
// data, 01 blue, 10 red and 11 green take the data; components of d bits
// show shifted up by 8 - d, and table entries count by their d top bits.
TEST(IffHoldAndModify, WideRowsFollowTheRules) {
  for (int depth : {6, 8}) {
    const int d = depth - 2;
    std::vector<Rgb> table;
    for (int i = 0; i < (1 << d) - 3; ++i)  // the last few values have no entry
      table.push_back(Rgb{static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 91 + 5),
                          static_cast<std::uint8_t>(255 - i * 13)});
    for (int width : kGroupWidths) {
      SCOPED_TRACE(testing::Message() << depth << " planes, width " << width);
      Loaded loaded =
          LoadBytes(PlanarPicture(width, 3, depth, 2654435761u, {CmapChunk(table), CamgChunk(0x800)}));
      ASSERT_NE(loaded.picture, nullptr);
      for (int y = 0; y < 3; ++y) {
        auto entry = [&](unsigned v, int c) -> unsigned {
          if (v >= table.size()) return 0;
          const Rgb& e = table[v];
          return static_cast<unsigned>(c == 0 ? e.r : c == 1 ? e.g : e.b) >> (8 - d);
        };
        unsigned rgb[3] = {entry(0, 0), entry(0, 1), entry(0, 2)};
        for (int x = 0; x < width; ++x) {
          unsigned v = Scrambled(x, y, 2654435761u) & ((1u << depth) - 1);
          unsigned control = v >> d, data = v & ((1u << d) - 1);
          if (control == 0)
            for (int c = 0; c < 3; ++c) rgb[c] = entry(data, c);
          else
            rgb[control == 1 ? 2 : control == 2 ? 0 : 1] = data;
          Rgb expected{static_cast<std::uint8_t>(rgb[0] << (8 - d)), static_cast<std::uint8_t>(rgb[1] << (8 - d)),
                       static_cast<std::uint8_t>(rgb[2] << (8 - d))};
          ASSERT_EQ(ReadAt(*loaded.picture, x, y).rgb, expected) << x << "," << y;
        }
      }
    }
  }
}

TEST(IffTrueColour, AnotherPictureNeverShowsTheColoursOfAnEarlierOne) {
  Bytes first = PlanarPicture(9, 2, 24, 2654435761u);
  Bytes second = PlanarPicture(9, 2, 24, 40503u);
  Loaded a = LoadBytes(first);
  ASSERT_NE(a.picture, nullptr);
  std::vector<Rgb> firstColours = ReadAll(*a.picture);
  a.picture.reset();
  // Likely in the same memory as the first.
  Loaded b = LoadBytes(second);
  ASSERT_NE(b.picture, nullptr);
  Rgb seen = ReadAt(*b.picture, 0, 0).rgb;
  std::vector<Rgb> secondColours = ReadAll(*b.picture);
  EXPECT_EQ(seen, secondColours[0]);
  EXPECT_NE(firstColours, secondColours);

  // Two pictures read in turn.
  Loaded c = LoadBytes(first);
  ASSERT_NE(c.picture, nullptr);
  for (int i = 0; i < 18; ++i) {
    ASSERT_EQ(ReadAt(*b.picture, i % 9, i / 9).rgb, secondColours[static_cast<std::size_t>(i)]);
    ASSERT_EQ(ReadAt(*c.picture, i % 9, i / 9).rgb, firstColours[static_cast<std::size_t>(i)]);
  }
}

TEST(IffIndexed, AChangedPlaneShowsAtOnce) {
  Loaded loaded = LoadBytes(PlanarPicture(100, 3, 5, 2654435761u, {CmapChunk(Ramp(32))}));
  ASSERT_NE(loaded.picture, nullptr);
  Picture& p = *loaded.picture;
  ReadAll(p);
  for (std::uint32_t value : {0u, 31u, 17u}) {
    WritePlaneValue(&p.BitPlanes, 70, 1, value);
    EXPECT_EQ(ReadAt(p, 70, 1).result, static_cast<int>(value));
    EXPECT_EQ(ReadAt(p, 70, 1).rgb, Ramp(32)[value]);
  }
}

// ---- the forms and codings real files use -----------------------------------

std::vector<int> Flat(const Values& values) {
  std::vector<int> all;
  for (const auto& row : values) all.insert(all.end(), row.begin(), row.end());
  return all;
}

// The same picture as ILBM, ACBM and PBM (plain and packed) reads alike.
TEST(IffForms, IlbmAcbmAndPbmReadAlike) {
  const Values values = {{0, 1, 2, 200, 255, 17, 9}, {3, 3, 3, 3, 128, 64, 1}, {7, 6, 5, 4, 3, 2, 1}};
  const IlbmHeader plain{7, 3, 8, 0, 0}, packed{7, 3, 8, 0, 1};
  const std::pair<const char*, Bytes> files[] = {
      {"ilbm", IffForm("ILBM", {BmhdChunk(packed), CmapChunk(Ramp(256)), BodyChunk(packed, values)})},
      {"acbm", IffForm("ACBM", {BmhdChunk(plain), CmapChunk(Ramp(256)), fixtures::AbitChunk(plain, values)})},
      {"pbm", IffForm("PBM ", {BmhdChunk(plain), CmapChunk(Ramp(256)), fixtures::PbmBodyChunk(plain, values)})},
      {"pbm_packed", IffForm("PBM ", {BmhdChunk(packed), CmapChunk(Ramp(256)), fixtures::PbmBodyChunk(packed, values)})},
  };
  for (const auto& [what, file] : files) {
    SCOPED_TRACE(what);
    Loaded loaded = LoadBytes(file);
    ASSERT_NE(loaded.picture, nullptr);
    EXPECT_EQ(loaded.picture->TypeCode, 1);
    EXPECT_EQ(loaded.picture->Depth, 8);
    EXPECT_EQ(loaded.picture->ColourCount, 256);
    EXPECT_EQ(Results(*loaded.picture), Flat(values));
    EXPECT_EQ(ReadAt(*loaded.picture, 3, 0).rgb, Ramp(256)[200]);
  }
}

TEST(IffForms, PbmValuesPastTheColourMapAreBlackAndWithoutAMapGrey) {
  const IlbmHeader h{3, 1, 8, 0, 0};
  Loaded short_map = LoadBytes(IffForm("PBM ", {BmhdChunk(h), CmapChunk(Ramp(4)), fixtures::PbmBodyChunk(h, Row({1, 3, 4}))}));
  ASSERT_NE(short_map.picture, nullptr);
  EXPECT_EQ(ReadAll(*short_map.picture), (std::vector<Rgb>{Ramp(4)[1], Ramp(4)[3], {0, 0, 0}}));
  Loaded no_map = LoadBytes(IffForm("PBM ", {BmhdChunk(h), fixtures::PbmBodyChunk(h, Row({0, 128, 255}))}));
  ASSERT_NE(no_map.picture, nullptr);
  EXPECT_EQ(ReadAll(*no_map.picture), (std::vector<Rgb>{{0, 0, 0}, {128, 128, 128}, {255, 255, 255}}));
}

struct CutCase {
  const char* what;
  IlbmHeader header;
  Bytes body;
  std::vector<int> values;
};

class IffByteRun1Cut : public ::testing::TestWithParam<CutCase> {};

TEST_P(IffByteRun1Cut, RunsCrossingTheRowEndAreCutThere) {
  const CutCase& c = GetParam();
  RaisedErrors errors;
  Loaded loaded = LoadBytes(ByteRun1Body(c.header, c.body));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_TRUE(errors.all().empty());
  EXPECT_EQ(Results(*loaded.picture), c.values);
}

const std::vector<int> kOnes8 = {1, 1, 1, 1, 1, 1, 1, 1}, kZeros8 = {0, 0, 0, 0, 0, 0, 0, 0};
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Rows of 16 pixels, one plane: 2 bytes a row.
INSTANTIATE_TEST_SUITE_P(
    Codes, IffByteRun1Cut,
    ::testing::Values(
        // A copy of 3: the third byte is dropped, the next row starts after it.
        CutCase{"copy_past_the_row", IlbmHeader{16, 2, 1, 0, 1}, {2, 0xFF, 0x00, 0xFF, 0xFF, 0x00},
                Join({kOnes8, kZeros8, kZeros8, kZeros8})},
        CutCase{"run_past_the_row", IlbmHeader{16, 2, 1, 0, 1}, {0xFD, 0xFF, 0x01, 0x00, 0xFF},
                Join({kOnes8, kOnes8, kZeros8, kOnes8})},
        CutCase{"last_run_past_the_last_row", IlbmHeader{16, 1, 1, 0, 1}, {0x81, 0xFF}, Join({kOnes8, kOnes8})},
        CutCase{"last_copy_past_the_data", IlbmHeader{16, 1, 1, 0, 1}, {5, 0xFF, 0x00}, Join({kOnes8, kZeros8})}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(IffForms, FormOfOddSizeOrOneBytePastTheFileIsRead) {
  Bytes odd = OddFormSize();
  Bytes past = Good();
  past[7] = static_cast<std::uint8_t>(past[7] + 1);
  for (const Bytes& file : {odd, past}) {
    Loaded loaded = LoadBytes(file);
    ASSERT_NE(loaded.picture, nullptr);
    EXPECT_EQ(Results(*loaded.picture), Flat(kSmallValues));
  }
}

TEST(IffBody, RowsWiderThan4064PixelsAreRead) {
  for (std::uint16_t width : {4065, 8000, 32767}) {
    SCOPED_TRACE(width);
    IlbmHeader h{width, 2, 1, 0, 1};
    std::vector<std::uint32_t> row(width, 0);
    row[static_cast<std::size_t>(width - 1)] = 1;
    row[7] = 1;
    Loaded loaded = LoadBytes(WithHeader(h, {row, row}));
    ASSERT_NE(loaded.picture, nullptr);
    EXPECT_EQ(ReadAt(*loaded.picture, width - 1, 1).result, 1);
    EXPECT_EQ(ReadAt(*loaded.picture, width - 2, 1).result, 0);
    EXPECT_EQ(ReadAt(*loaded.picture, 7, 1).result, 1);
  }
}

// Rows packed by a wasteful encoder, a literal for every byte, take twice
// the row's bytes and still read.
TEST(IffBody, RowsOfOneByteLiteralsAreRead) {
  IlbmHeader h{4000, 2, 1, 0, 1};
  Bytes body;
  for (int i = 0; i < 2 * 500; ++i) {
    body.push_back(0);
    body.push_back(static_cast<std::uint8_t>(i % 500 == 499 ? 0x01 : 0));
  }
  Loaded loaded = LoadBytes(ByteRun1Body(h, body));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(ReadAt(*loaded.picture, 3999, 1).result, 1);
  EXPECT_EQ(ReadAt(*loaded.picture, 3998, 1).result, 0);
}

// 32 planes without a colour map: 8 bits each of red, green, blue and alpha,
// which is not used.
TEST(IffTrueColour, ThirtyTwoPlanesAreEightBitsPerComponentAndAlpha) {
  IlbmHeader h{3, 1, 32, 0, 1};
  Values values = Row({0xFF112233u, 0x00FFFFFFu, 0x80000080u});
  Loaded loaded = LoadBytes(IffForm("ILBM", {BmhdChunk(h), BodyChunk(h, values)}));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->PlanesPerColour, 8);
  EXPECT_EQ(ReadAll(*loaded.picture), (std::vector<Rgb>{{0x33, 0x22, 0x11}, {0xFF, 0xFF, 0xFF}, {0x80, 0, 0}}));
}
// DCOL: components of their own bit counts, red planes first, each scaled
// to 0-255; a DCOL that does not add up to the planes is not used.
TEST(IffTrueColour, DirectColourChunkGivesEachComponentItsBits) {
  IlbmHeader h{4, 1, 16, 0, 1};
  Values values = Row({0x001F, 0x07E0, 0xF800, 0x0010});
  Loaded loaded = LoadBytes(IffForm("ILBM", {BmhdChunk(h), IffChunk{"DCOL", {5, 6, 5, 0}}, BodyChunk(h, values)}));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->Depth, 16);
  EXPECT_EQ(ReadAll(*loaded.picture), (std::vector<Rgb>{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {132, 0, 0}}));

  IlbmHeader h24{2, 1, 24, 0, 1};
  Values v24 = Row({0x112233u, 0xFFFFFFu});
  Loaded plain = LoadBytes(IffForm("ILBM", {BmhdChunk(h24), BodyChunk(h24, v24)}));
  Loaded withDcol = LoadBytes(IffForm("ILBM", {BmhdChunk(h24), IffChunk{"DCOL", {8, 8, 8, 0}}, BodyChunk(h24, v24)}));
  Loaded notAddingUp = LoadBytes(IffForm("ILBM", {BmhdChunk(h24), IffChunk{"DCOL", {5, 6, 5, 0}}, BodyChunk(h24, v24)}));
  ASSERT_NE(plain.picture, nullptr);
  ASSERT_NE(withDcol.picture, nullptr);
  ASSERT_NE(notAddingUp.picture, nullptr);
  EXPECT_EQ(ReadAll(*withDcol.picture), ReadAll(*plain.picture));
  EXPECT_EQ(ReadAll(*notAddingUp.picture), ReadAll(*plain.picture));
}

// SHAM: a hold-and-modify picture whose 16 base colours change every row
// (or every other row when the table has half as many lines).
TEST(IffHoldAndModify, ShamChunkGivesEachRowItsBaseColours) {
  IlbmHeader h{2, 2, 6, 0, 1};
  Values values = {{1, 0}, {1, 0}};  // control 00: base colours 1 and 0
  auto sham = [](int lines) {
    Bytes chunk = {0, 0};
    for (int line = 0; line < lines; ++line)
      for (int i = 0; i < 16; ++i) {
        unsigned word = i == 1 ? (line == 0 ? 0x0F00u : 0x00F0u) : 0x000Fu;
        chunk.push_back(static_cast<std::uint8_t>(word >> 8));
        chunk.push_back(static_cast<std::uint8_t>(word));
      }
    return IffChunk{"SHAM", chunk};
  };
  Loaded perRow = LoadBytes(IffForm("ILBM", {BmhdChunk(h), CmapChunk(Ramp(16)), CamgChunk(0x800), sham(2), BodyChunk(h, values)}));
  ASSERT_NE(perRow.picture, nullptr);
  EXPECT_EQ(ReadAll(*perRow.picture), (std::vector<Rgb>{{240, 0, 0}, {0, 0, 240}, {0, 240, 0}, {0, 0, 240}}));
  Loaded everyOther = LoadBytes(IffForm("ILBM", {BmhdChunk(h), CmapChunk(Ramp(16)), CamgChunk(0x800), sham(1), BodyChunk(h, values)}));
  ASSERT_NE(everyOther.picture, nullptr);
  EXPECT_EQ(ReadAll(*everyOther.picture), (std::vector<Rgb>{{240, 0, 0}, {0, 0, 240}, {240, 0, 0}, {0, 0, 240}}));
}

}  // namespace
