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
// "loads" loads (no reference fits what the readers decide), a place is the
// refusal raised, and "" a refusal without a report.
struct CorpusCase {
  const char* file;
  const char* outcome;
};

const char* const kHeaderSize = "resio/LOADBMP 547 2026";
const char* const kBitFields = "resio/LOADBMP 390 2026";
const char* const kBitCount = "resio/LOADBMP 413 2026";
const char* const kRle4 = "resio/LOADBMP 201 2026";

const CorpusCase kBmpSuite[] = {
    {"g/pal1.bmp", "=pal1.png"},
    {"g/pal1wb.bmp", "=pal1.png"},
    {"g/pal1bg.bmp", "=pal1bg.png"},
    {"g/pal4.bmp", "=pal4.png"},
    {"g/pal4gs.bmp", "=pal4gs.png"},
    {"g/pal4rle.bmp", kRle4},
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
    {"g/pal8v4.bmp", kHeaderSize},
    {"g/pal8v5.bmp", kHeaderSize},
    {"g/rgb16.bmp", "=rgb16.png"},
    {"g/rgb16bfdef.bmp", kBitFields},
    {"g/rgb16-565.bmp", kBitFields},
    {"g/rgb16-565pal.bmp", kBitFields},
    {"g/rgb24.bmp", "=rgb24.png"},
    {"g/rgb24pal.bmp", "=rgb24.png"},
    {"g/rgb32.bmp", "=rgb24.png"},
    {"g/rgb32bfdef.bmp", kBitFields},
    {"g/rgb32bf.bmp", kBitFields},
    {"q/pal1p1.bmp", "=pal1p1.png"},
    {"q/pal2.bmp", kBitCount},
    {"q/pal2color.bmp", kBitCount},
    {"q/pal4rletrns.bmp", kRle4},
    {"q/pal4rlecut.bmp", kRle4},
    {"q/pal8rletrns.bmp", "=pal8rletrns-0.png"},  // skipped pixels show entry 0
    {"q/pal8rlecut.bmp", "=pal8rlecut-0.png"},
    {"q/pal8offs.bmp", "=pal8.png"},
    {"q/pal8oversizepal.bmp", "=pal8.png"},
    {"q/pal8os2-sz.bmp", "=pal8.png"},
    {"q/pal8os2-hs.bmp", "=pal8.png"},
    {"q/pal8os2sp.bmp", "=pal8.png"},
    {"q/pal8os2v2.bmp", kHeaderSize},
    {"q/pal8os2v2-16.bmp", kHeaderSize},
    {"q/pal8os2v2-sz.bmp", kHeaderSize},
    {"q/pal8os2v2-40sz.bmp", "=pal8.png"},
    {"q/rgb24rle24.bmp", kHeaderSize},
    {"q/pal1huffmsb.bmp", kHeaderSize},
    {"q/rgb16faketrns.bmp", "=rgb16.png"},
    {"q/rgb16-231.bmp", kBitFields},
    {"q/rgb16-3103.bmp", kBitFields},
    {"q/rgba16-4444.bmp", kHeaderSize},
    {"q/rgba16-5551.bmp", kHeaderSize},
    {"q/rgba16-1924.bmp", kHeaderSize},
    {"q/rgb24largepal.bmp", "=rgb24.png"},
    {"q/rgb24prof.bmp", kHeaderSize},
    {"q/rgb24prof2.bmp", kHeaderSize},
    {"q/rgb24lprof.bmp", kHeaderSize},
    {"q/rgb24jpeg.bmp", kHeaderSize},
    {"q/rgb24png.bmp", kHeaderSize},
    {"q/rgb32h52.bmp", kHeaderSize},
    {"q/rgb32-xbgr.bmp", kHeaderSize},
    {"q/rgb32fakealpha.bmp", "=rgb24.png"},
    {"q/rgb32-111110.bmp", kBitFields},
    {"q/rgb32-7187.bmp", kBitFields},
    {"q/rgba32-1.bmp", kHeaderSize},
    {"q/rgba32-2.bmp", kHeaderSize},
    {"q/rgba32-1010102.bmp", kHeaderSize},
    {"q/rgba32-81284.bmp", kHeaderSize},
    {"q/rgba32-61754.bmp", kHeaderSize},
    // Compression 6 with the 40-byte header is read as uncompressed data.
    {"q/rgba32abf.bmp", "loads"},
    {"q/rgba32h56.bmp", kHeaderSize},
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
    {"b/badrle4.bmp", kRle4},
    {"b/badrle4bis.bmp", kRle4},
    {"b/badrle4ter.bmp", kRle4},
    {"b/badwidth.bmp", ""},
    {"b/pal8badindex.bmp", "loads"},  // indices past the stored table show black
    {"b/reallybig.bmp", "resio/LOADIMG 160 2026"},  // beyond the pixel budget
    {"b/rgb16-880.bmp", kBitFields},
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
  for (std::size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] == reference.pixels[i] ? 0 : 1;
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
    {"ilbm/serenity/serenity.lbm", "resio/LOADIMG 150 2026"},
    {"ilbm/zigimg/sample-pbm.iff", "resio/LOADIMG 150 2026"},
    {"ilbm/zigimg/sample-8bit.acbm", "resio/LOADIMG 150 2026"},
    {"pcx/zigimg/test-bpp24.pcx", "resio/LOADPCX 193 2026"},
    {"pcx/pillow/01r_00.pcx", ""},
    {"pcx/pillow/ossfuzz-4836216264589312.pcx", ""},
    {"pcx/pillow/pcx_overrun.bin", ""},
    {"pcx/pillow/pcx_overrun2.bin", ""},
    // Every Truevision file carries an identification field, and the image-rs
    // files are run-length coded: none is of the kind the probe takes.
    {"tga/truevision/utc24.tga", "resio/LOADIMG 150 2026"},
    {"tga/truevision/utc32.tga", "resio/LOADIMG 150 2026"},
    {"tga/truevision/utc16.tga", "resio/LOADIMG 150 2026"},
    {"tga/truevision/ucm8.tga", "resio/LOADIMG 150 2026"},
    {"tga/truevision/ubw8.tga", "resio/LOADIMG 150 2026"},
    {"tga/truevision/ctc24.tga", "resio/LOADIMG 150 2026"},
    {"tga/truevision/ccm8.tga", "resio/LOADIMG 150 2026"},
    {"tga/truevision/cbw8.tga", "resio/LOADIMG 150 2026"},
    {"tga/image-rs-orientation/bottom_left.tga", "resio/LOADIMG 150 2026"},
    {"tga/image-rs-orientation/top_right.tga", "resio/LOADIMG 150 2026"},
};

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

  // Four bits in one plane are read as one bit plane: values 0 and 1 only.
  Loaded packed4 = LoadCorpusFile("pcx/zigimg/test-bpp4.pcx");
  ASSERT_NE(packed4.picture, nullptr);
  for (int x = 0; x < 27; ++x) EXPECT_LE(ReadAt(*packed4.picture, x, 5).result, 1);

  Loaded odd = LoadCorpusFile("pcx/pillow/odd_stride.pcx");
  ASSERT_NE(odd.picture, nullptr);
  EXPECT_EQ(odd.picture->Width, 371);
  ReadAll(*odd.picture);
}

}  // namespace
