// Public test files: bmpsuite against its reference pictures, and the ILBM,
// PCX and TGA samples against the values their projects' tests expect.
#include <gtest/gtest.h>

#include <filesystem>

#include "exec/errors.h"
#include "tests/resio/picture_testing.h"
#include "tests/resio/reference_png.h"

namespace {

using namespace picture_testing;

const std::string kCorpus = ORVO_CORPUS_DIR;

Loaded LoadCorpusFile(const std::string& relative) { return LoadBytes(ReadFileBytes(kCorpus + "/" + relative)); }

// What a file gives: "=name.png" loads and matches that reference picture,
// "~name.png" matches it within 1 in each channel (channels of more bits
// than the reference's 8, which writers and readers round differently),
// "loads" loads (no reference fits what the readers decide), a place is the
// refusal raised, and "" a refusal without a report.
struct CorpusCase {
  const char* file;
  const char* outcome;
};

const char* const kHeaderSize = "resio/LOADBMP 547 2026";
const char* const kBitCount = "resio/LOADBMP 413 2026";
const char* const kCompression = "resio/LOADBMP 390 2026";  // JPEG, PNG, OS/2 Huffman and RLE24

const CorpusCase kBmpSuite[] = {
    {"g/pal1.bmp", "=pal1.png"},
    {"g/pal1wb.bmp", "=pal1.png"},
    {"g/pal1bg.bmp", "=pal1bg.png"},
    {"g/pal4.bmp", "=pal4.png"},
    {"g/pal4gs.bmp", "=pal4gs.png"},
    {"g/pal4rle.bmp", "=pal4.png"},
    {"g/pal8.bmp", "=pal8.png"},
    {"g/pal8-0.bmp", "=pal8.png"},
    {"g/pal8gs.bmp", "=pal8gs.png"},
    {"g/pal8rle.bmp", "=pal8.png"},
    {"g/pal8w126.bmp", "=pal8w126.png"},
    {"g/pal8w125.bmp", "=pal8w125.png"},
    {"g/pal8w124.bmp", "=pal8w124.png"},
    {"g/pal8topdown.bmp", "=pal8.png"},
    {"g/pal8nonsquare.bmp", "=pal8nonsquare-e.png"},
    {"g/pal8os2.bmp", "=pal8.png"},
    {"g/pal8v4.bmp", "=pal8.png"},
    {"g/pal8v5.bmp", "=pal8.png"},
    {"g/rgb16.bmp", "=rgb16.png"},
    {"g/rgb16bfdef.bmp", "=rgb16.png"},
    {"g/rgb16-565.bmp", "=rgb16-565.png"},
    {"g/rgb16-565pal.bmp", "=rgb16-565.png"},
    {"g/rgb24.bmp", "=rgb24.png"},
    {"g/rgb24pal.bmp", "=rgb24.png"},
    {"g/rgb32.bmp", "=rgb24.png"},
    {"g/rgb32bfdef.bmp", "=rgb24.png"},
    {"g/rgb32bf.bmp", "=rgb24.png"},
    {"q/pal1p1.bmp", "=pal1p1.png"},
    {"q/pal2.bmp", kBitCount},
    {"q/pal2color.bmp", kBitCount},
    {"q/pal4rletrns.bmp", "=pal4rletrns-0.png"},
    {"q/pal4rlecut.bmp", "=pal4rlecut-0.png"},
    {"q/pal8rletrns.bmp", "=pal8rletrns-0.png"},  // skipped pixels show entry 0
    {"q/pal8rlecut.bmp", "=pal8rlecut-0.png"},
    {"q/pal8offs.bmp", "=pal8.png"},
    {"q/pal8oversizepal.bmp", "=pal8.png"},
    {"q/pal8os2-sz.bmp", "=pal8.png"},
    {"q/pal8os2-hs.bmp", "=pal8.png"},
    {"q/pal8os2sp.bmp", "=pal8.png"},
    {"q/pal8os2v2.bmp", "=pal8.png"},
    {"q/pal8os2v2-16.bmp", "=pal8.png"},
    {"q/pal8os2v2-sz.bmp", "=pal8.png"},
    {"q/pal8os2v2-40sz.bmp", "=pal8.png"},
    {"q/rgb24rle24.bmp", kCompression},
    {"q/pal1huffmsb.bmp", kCompression},
    {"q/rgb16faketrns.bmp", "=rgb16.png"},
    {"q/rgb16-231.bmp", "=rgb16-231.png"},
    {"q/rgb16-3103.bmp", "=rgb16-3103.png"},
    {"q/rgba16-4444.bmp", "=rgba16-4444.png"},
    {"q/rgba16-5551.bmp", "=rgba16-5551.png"},
    {"q/rgba16-1924.bmp", "=rgba16-1924.png"},
    {"q/rgb24largepal.bmp", "=rgb24.png"},
    {"q/rgb24prof.bmp", "=rgb24.png"},
    {"q/rgb24prof2.bmp", "loads"},  // its colour profile, which swaps red and green back, is not applied
    {"q/rgb24lprof.bmp", "=rgb24.png"},
    {"q/rgb24jpeg.bmp", kCompression},
    {"q/rgb24png.bmp", kCompression},
    {"q/rgb32h52.bmp", "=rgb24.png"},
    {"q/rgb32-xbgr.bmp", "=rgb24.png"},
    {"q/rgb32fakealpha.bmp", "=rgb24.png"},
    {"q/rgb32-111110.bmp", "~rgb24.png"},
    {"q/rgb32-7187.bmp", "~rgb32-7187.png"},
    {"q/rgba32-1.bmp", "=rgba32.png"},
    {"q/rgba32-2.bmp", "=rgba32.png"},
    {"q/rgba32-1010102.bmp", "=rgba32-1010102.png"},
    {"q/rgba32-81284.bmp", "~rgba32-81284.png"},
    {"q/rgba32-61754.bmp", "~rgba32-61754.png"},
    {"q/rgba32abf.bmp", "=rgba32.png"},
    {"q/rgba32h56.bmp", "=rgba32.png"},
    {"q/rgba64.bmp", kBitCount},
    {"b/badbitcount.bmp", kBitCount},
    {"b/badbitssize.bmp", "=pal1.png"},
    {"b/baddens1.bmp", "=pal1.png"},
    {"b/baddens2.bmp", "=pal1.png"},
    {"b/badfilesize.bmp", "=pal1.png"},
    {"b/badheadersize.bmp", kHeaderSize},
    {"b/badpalettesize.bmp", "=pal8.png"},
    {"b/badplanes.bmp", "=pal1.png"},
    {"b/badrle.bmp", "loads"},  // runs past the block are clipped
    {"b/badrlebis.bmp", "loads"},
    {"b/badrleter.bmp", "loads"},
    {"b/badrle4.bmp", "loads"},
    {"b/badrle4bis.bmp", "loads"},
    {"b/badrle4ter.bmp", "loads"},
    {"b/badwidth.bmp", ""},
    {"b/pal8badindex.bmp", "loads"},  // indices past the stored table show black
    {"b/reallybig.bmp", "resio/LOADIMG 160 2026"},  // beyond the pixel budget
    {"b/rgb16-880.bmp", "=rgb16-880.png"},
    {"b/rletopdown.bmp", ""},
    {"b/shortfile.bmp", ""},
};

class BmpSuite : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(BmpSuite, GivesItsOutcome) {
  const CorpusCase& c = GetParam();
  RaisedErrors errors;
  Loaded loaded = LoadCorpusFile(std::string("bmpsuite/") + c.file);
  std::string outcome = c.outcome;
  if (outcome.empty() || outcome.starts_with("resio/")) {
    EXPECT_EQ(loaded.picture, nullptr);
    EXPECT_EQ(loaded.status, ErrNoMemory);
    EXPECT_EQ(errors.Places(), outcome.empty() ? std::vector<std::string>{} : std::vector<std::string>{outcome});
    return;
  }
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.status, 0);
  std::vector<Rgb> pixels = ReadAll(*loaded.picture);
  if (outcome == "loads") return;
  ReferencePicture reference;
  ASSERT_TRUE(ReadReferencePng(kCorpus + "/bmpsuite/html/" + outcome.substr(1), &reference));
  ASSERT_EQ(loaded.picture->Width, reference.width);
  ASSERT_EQ(loaded.picture->Height, reference.height);
  std::size_t differing = 0;
  // Alpha is not used: a pixel the reference makes fully transparent shows
  // the file's colour, which the reference does not keep.
  bool near = outcome[0] == '~';
  auto close = [near](std::uint8_t a, std::uint8_t b) { return a == b || (near && (a + 1 == b || b + 1 == a)); };
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Rgb &mine = pixels[i], &theirs = reference.pixels[i];
    bool same = close(mine.r, theirs.r) && close(mine.g, theirs.g) && close(mine.b, theirs.b);
    differing += same || reference.transparent[i] ? 0 : 1;
  }
  EXPECT_EQ(differing, 0u);
}

std::string CaseName(const char* file) {
  std::string name = file;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, BmpSuite, ::testing::ValuesIn(kBmpSuite),
                         [](const auto& info) { return CaseName(info.param.file); });

TEST(BmpSuite, EveryFileOfTheSuiteIsInTheTable) {
  std::size_t files = 0;
  for (const char* folder : {"g", "q", "b"})
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus + "/bmpsuite/" + folder))
      files += entry.path().extension() == ".bmp" ? 1 : 0;
  EXPECT_EQ(files, std::size(kBmpSuite));
}

struct Expected {
  int x, y;
  Rgb rgb;
};

struct SampleCase {
  const char* file;
  int width, height;
  std::vector<Expected> pixels;
};

class IlbmSamples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(IlbmSamples, LoadWithTheColoursTheirProjectsExpect) {
  const SampleCase& c = GetParam();
  Loaded loaded = LoadCorpusFile(c.file);
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->Width, c.width);
  EXPECT_EQ(loaded.picture->Height, c.height);
  for (const Expected& e : c.pixels) EXPECT_EQ(ReadAt(*loaded.picture, e.x, e.y).rgb, e.rgb) << e.x << "," << e.y;
  ReadAll(*loaded.picture);
}

// zigimg numbers pixels row after row; HAM files are left out of its set
// here because it scales 4- and 6-bit components to 8 bits and these readers
// shift them (a 4-bit 15 shows as 240).
INSTANTIATE_TEST_SUITE_P(
    Files, IlbmSamples,
    ::testing::Values(
        SampleCase{"ilbm/serenity/gradient.iff", 320, 200, {{8, 0, {0xee, 0xbb, 0x00}}}},
        SampleCase{"ilbm/serenity/gradient-uncompressed.iff", 320, 200, {{8, 0, {0xee, 0xbb, 0x00}}}},
        SampleCase{"ilbm/serenity/ham6.iff", 256, 256, {{77, 107, {0xf0, 0x40, 0x40}}}},
        SampleCase{"ilbm/serenity/serenity-24bit.iff", 640, 640, {{158, 270, {0xee, 0x3d, 0x3c}}}},
        SampleCase{"ilbm/serenity/small-24bit.iff", 10, 10, {{0, 4, {1, 0, 1}}}},
        SampleCase{"ilbm/serenity/test-stencil.iff", 320, 200, {{0, 4, {0, 0, 0}}}},
        SampleCase{"ilbm/serenity/brush-transparent-color.iff", 266, 309, {{114, 103, {0, 0, 0}}}},
        SampleCase{"ilbm/zigimg/sample-ilbm-8bit-compressed.iff", 380, 200, {}},
        SampleCase{"ilbm/zigimg/sample-ehb.iff", 320, 256, {}},
        SampleCase{"ilbm/zigimg/sample-ham.iff", 640, 480, {}},
        SampleCase{"ilbm/zigimg/sample-ham8.iff", 640, 480, {}},
        SampleCase{"ilbm/zigimg/sample-24bit.iff", 640, 480, {}}),
    [](const auto& info) { return CaseName(info.param.file); });

TEST(IlbmSamples, IndexedSamplesGiveTheExpectedIndicesAndPalette) {
  for (const char* file : {"ilbm/zigimg/sample-ilbm-8bit-compressed.iff", "ilbm/zigimg/sample-ilbm-8bit-uncompressed.iff"}) {
    SCOPED_TRACE(file);
    Loaded loaded = LoadCorpusFile(file);
    ASSERT_NE(loaded.picture, nullptr);
    const Picture& p = *loaded.picture;
    EXPECT_EQ(ReadAt(p, 141 % 380, 141 / 380).result, 58);
    EXPECT_EQ(ReadAt(p, 25975 % 380, 25975 / 380).result, 2);
    EXPECT_EQ((Rgb{p.ColourTable[8], p.ColourTable[9], p.ColourTable[10]}), (Rgb{247, 164, 29}));
  }
  Loaded ehb = LoadCorpusFile("ilbm/zigimg/sample-ehb.iff");
  ASSERT_NE(ehb.picture, nullptr);
  EXPECT_EQ(ReadAt(*ehb.picture, 141 % 320, 141 / 320).result, 21);
  EXPECT_EQ(ReadAt(*ehb.picture, 25975 % 320, 25975 / 320).result, 61);
  EXPECT_EQ(ehb.picture->FormatMode & 0x80, 0x80);
}

// The chunky and contiguous forms of the same FORM.
TEST(IlbmSamples, PbmAndAcbmGiveTheExpectedIndicesAndPalette) {
  Loaded pbm = LoadCorpusFile("ilbm/zigimg/sample-pbm.iff");
  ASSERT_NE(pbm.picture, nullptr);
  const Picture& p = *pbm.picture;
  EXPECT_EQ(p.Width, 380);
  EXPECT_EQ(p.Height, 133);
  EXPECT_EQ(ReadAt(p, 0, 0).result, 0);
  EXPECT_EQ(ReadAt(p, 141, 0).result, 58);
  EXPECT_EQ(ReadAt(p, 0, 0).rgb, (Rgb{255, 255, 255}));
  EXPECT_EQ(ReadAt(p, 141, 0).rgb, (Rgb{251, 209, 148}));

  Loaded acbm = LoadCorpusFile("ilbm/zigimg/sample-8bit.acbm");
  ASSERT_NE(acbm.picture, nullptr);
  const Picture& a = *acbm.picture;
  EXPECT_EQ(a.Width, 320);
  EXPECT_EQ(a.Height, 200);
  EXPECT_EQ(ReadAt(a, 141, 0).result, 0);
  EXPECT_EQ(ReadAt(a, 15975 % 320, 15975 / 320).result, 6);
  EXPECT_EQ((Rgb{a.ColourTable[0], a.ColourTable[1], a.ColourTable[2]}), (Rgb{204, 204, 204}));
  EXPECT_EQ((Rgb{a.ColourTable[8], a.ColourTable[9], a.ColourTable[10]}), (Rgb{255, 255, 255}));

  Loaded lbm = LoadCorpusFile("ilbm/serenity/serenity.lbm");
  ASSERT_NE(lbm.picture, nullptr);
  EXPECT_EQ(lbm.picture->Width, 640);
  EXPECT_EQ(lbm.picture->Height, 480);
  EXPECT_EQ(ReadAt(*lbm.picture, 315, 134).rgb, (Rgb{255, 0, 0}));
  ReadAll(*lbm.picture);
}

TEST(IlbmSamples, UncompressedAndByteRun1CopiesAreTheSamePicture) {
  Loaded a = LoadCorpusFile("ilbm/zigimg/sample-ilbm-8bit-compressed.iff");
  Loaded b = LoadCorpusFile("ilbm/zigimg/sample-ilbm-8bit-uncompressed.iff");
  ASSERT_NE(a.picture, nullptr);
  ASSERT_NE(b.picture, nullptr);
  EXPECT_EQ(ReadAll(*a.picture), ReadAll(*b.picture));
}

const CorpusCase kRefusedSamples[] = {
    {"ilbm/serenity/incorrect-cmap-size.iff", "resio/READPICT 346 2044"},
    {"ilbm/serenity/incorrect-uncompressed-size.iff", "resio/LOADIMG 160 2026"},  // claims 65535 x 65535
    {"ilbm/serenity/missing-body-chunk.iff", "resio/READPICT 346 2044"},
    {"ilbm/serenity/truncated-bmhd-chunk.iff", "resio/READPICT 346 2044"},
    {"ilbm/zigimg/sample-ilbm-4bit-compressed-atari.iff", "resio/READPICT 346 2044"},
    {"pcx/pillow/01r_00.pcx", ""},
    {"pcx/pillow/ossfuzz-4836216264589312.pcx", ""},
    {"pcx/pillow/pcx_overrun.bin", ""},
    {"pcx/pillow/pcx_overrun2.bin", ""},
};

// The Truevision conformance files and image-rs's orientation files against
// the reference pictures their project checks them with; the files without
// a reference against one of the same picture.
struct TgaSample {
  const char* file;
  const char* reference;  // in the corpus
  int droppedBits;        // low bits of each channel the file does not hold
};

class TgaSamples : public ::testing::TestWithParam<TgaSample> {};

Rgb HighBitsOf(Rgb c, int dropped) {
  auto mask = static_cast<std::uint8_t>(0xFF << dropped);
  return Rgb{static_cast<std::uint8_t>(c.r & mask), static_cast<std::uint8_t>(c.g & mask),
             static_cast<std::uint8_t>(c.b & mask)};
}

TEST_P(TgaSamples, MatchTheirReference) {
  const TgaSample& c = GetParam();
  Loaded loaded = LoadCorpusFile(std::string("tga/") + c.file);
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->TypeCode, 3);
  std::vector<Rgb> pixels = ReadAll(*loaded.picture);
  std::vector<Rgb> expected;
  int width, height;
  std::string reference = c.reference;
  if (reference.ends_with(".png")) {
    ReferencePicture png;
    ASSERT_TRUE(ReadReferencePng(kCorpus + "/tga/" + reference, &png));
    expected = png.pixels;
    width = png.width;
    height = png.height;
  } else {
    Loaded other = LoadCorpusFile("tga/" + reference);
    ASSERT_NE(other.picture, nullptr);
    expected = ReadAll(*other.picture);
    width = other.picture->Width;
    height = other.picture->Height;
  }
  ASSERT_EQ(loaded.picture->Width, width);
  ASSERT_EQ(loaded.picture->Height, height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i)
    differing += HighBitsOf(pixels[i], c.droppedBits) == HighBitsOf(expected[i], c.droppedBits) ? 0 : 1;
  EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TgaSamples,
    ::testing::Values(TgaSample{"truevision/utc24.tga", "truevision/reference/utc24.tga.png", 0},
                      TgaSample{"truevision/utc32.tga", "truevision/reference/utc32.tga.png", 0},
                      TgaSample{"truevision/ctc24.tga", "truevision/reference/ctc24.tga.png", 0},
                      TgaSample{"truevision/ubw8.tga", "truevision/reference/ubw8.tga.png", 0},
                      TgaSample{"truevision/cbw8.tga", "truevision/reference/cbw8.tga.png", 0},
                      TgaSample{"truevision/utc16.tga", "truevision/utc24.tga", 3},
                      TgaSample{"truevision/ucm8.tga", "truevision/utc24.tga", 3},
                      TgaSample{"truevision/ccm8.tga", "truevision/ucm8.tga", 0},
                      TgaSample{"image-rs-orientation/bottom_left.tga", "image-rs-orientation/reference/bottom_left.tga.png", 0},
                      TgaSample{"image-rs-orientation/bottom_right.tga", "image-rs-orientation/reference/bottom_right.tga.png", 0},
                      TgaSample{"image-rs-orientation/top_left.tga", "image-rs-orientation/reference/top_left.tga.png", 0},
                      TgaSample{"image-rs-orientation/top_right.tga", "image-rs-orientation/reference/top_right.tga.png", 0}),
    [](const auto& info) { return CaseName(info.param.file); });

class RefusedSamples : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(RefusedSamples, AreRefusedAtTheirPlace) {
  RaisedErrors errors;
  Loaded loaded = LoadCorpusFile(GetParam().file);
  EXPECT_EQ(loaded.picture, nullptr);
  EXPECT_EQ(loaded.status, ErrNoMemory);
  std::string outcome = GetParam().outcome;
  EXPECT_EQ(errors.Places(), outcome.empty() ? std::vector<std::string>{} : std::vector<std::string>{outcome});
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedSamples, ::testing::ValuesIn(kRefusedSamples),
                         [](const auto& info) { return CaseName(info.param.file); });

TEST(PcxSamples, LoadWithTheIndicesAndColoursTheirProjectsExpect) {
  Loaded bpp8 = LoadCorpusFile("pcx/zigimg/test-bpp8.pcx");
  ASSERT_NE(bpp8.picture, nullptr);
  const Picture& p = *bpp8.picture;
  EXPECT_EQ(ReadAt(p, 0, 0).result, 37);
  EXPECT_EQ(ReadAt(p, 15, 3).result, 60);
  EXPECT_EQ(ReadAt(p, 26, 26).result, 254);
  auto entry = [&p](int i) { return Rgb{p.ColourTable[4 * i], p.ColourTable[4 * i + 1], p.ColourTable[4 * i + 2]}; };
  EXPECT_EQ(entry(0), (Rgb{0x46, 0x1c, 0x71}));
  EXPECT_EQ(entry(15), (Rgb{0x41, 0x49, 0x30}));
  EXPECT_EQ(entry(219), (Rgb{0x61, 0x8e, 0xc3}));

  Loaded bpp1 = LoadCorpusFile("pcx/zigimg/test-bpp1.pcx");
  ASSERT_NE(bpp1.picture, nullptr);
  EXPECT_EQ(ReadAt(*bpp1.picture, 0, 0).result, 0);
  EXPECT_EQ(ReadAt(*bpp1.picture, 15, 0).result, 1);
  EXPECT_EQ(ReadAt(*bpp1.picture, 11, 22).result, 1);
  EXPECT_EQ(ReadAt(*bpp1.picture, 0, 0).rgb, (Rgb{102, 90, 155}));
  EXPECT_EQ(ReadAt(*bpp1.picture, 15, 0).rgb, (Rgb{115, 137, 106}));

  Loaded planes = LoadCorpusFile("pcx/pillow/p_4_planes.pcx");
  ASSERT_NE(planes.picture, nullptr);
  EXPECT_EQ(ReadAt(*planes.picture, 0, 0).result, 3);

  Loaded offset = LoadCorpusFile("pcx/pillow/pil184.pcx");
  ASSERT_NE(offset.picture, nullptr);
  EXPECT_EQ(offset.picture->Width, 447);
  EXPECT_EQ(offset.picture->Height, 144);
  // Version 5, an empty header palette: black and white, as Pillow reads it.
  for (const Rgb& c : ReadAll(*offset.picture)) ASSERT_TRUE(c == (Rgb{0, 0, 0}) || c == (Rgb{255, 255, 255}));
  EXPECT_EQ(offset.picture->ColourTable[4], 255);

  // Four bits in one plane, two pixels a byte.
  Loaded packed4 = LoadCorpusFile("pcx/zigimg/test-bpp4.pcx");
  ASSERT_NE(packed4.picture, nullptr);
  const Picture& p4 = *packed4.picture;
  EXPECT_EQ(ReadAt(p4, 0, 0).result, 1);
  EXPECT_EQ(ReadAt(p4, 1, 0).result, 9);
  EXPECT_EQ(ReadAt(p4, 2, 0).result, 0);
  EXPECT_EQ(ReadAt(p4, 3, 0).result, 0);
  EXPECT_EQ(ReadAt(p4, 4, 0).result, 4);
  EXPECT_EQ(ReadAt(p4, 9, 14).result, 6);
  EXPECT_EQ(ReadAt(p4, 25, 25).result, 7);
  auto entry4 = [&p4](int i) { return Rgb{p4.ColourTable[4 * i], p4.ColourTable[4 * i + 1], p4.ColourTable[4 * i + 2]}; };
  EXPECT_EQ(entry4(0), (Rgb{0x5e, 0x37, 0x97}));
  EXPECT_EQ(entry4(15), (Rgb{0x60, 0xb5, 0x68}));

  // Three planes of 8 bits: red, green, blue.
  Loaded bpp24 = LoadCorpusFile("pcx/zigimg/test-bpp24.pcx");
  ASSERT_NE(bpp24.picture, nullptr);
  EXPECT_EQ(bpp24.picture->Depth, 24);
  EXPECT_EQ(ReadAt(*bpp24.picture, 0, 0).rgb, (Rgb{0x34, 0x53, 0x9f}));
  EXPECT_EQ(ReadAt(*bpp24.picture, 1, 0).rgb, (Rgb{0x32, 0x5b, 0x96}));
  EXPECT_EQ(ReadAt(*bpp24.picture, 26, 0).rgb, (Rgb{0xa8, 0x5a, 0x78}));
  EXPECT_EQ(ReadAt(*bpp24.picture, 0, 1).rgb, (Rgb{0x2e, 0x54, 0x99}));
  EXPECT_EQ(ReadAt(*bpp24.picture, 26, 26).rgb, (Rgb{0x88, 0xb7, 0x55}));


  Loaded odd = LoadCorpusFile("pcx/pillow/odd_stride.pcx");
  ASSERT_NE(odd.picture, nullptr);
  EXPECT_EQ(odd.picture->Width, 371);
  ReadAll(*odd.picture);
}

}  // namespace
