// The bitmap path for 8-bit pictures on 256-entry palette displays: the
// conversion, the picture's own palette, stretching by the platform, what
// stays alive, and conversion failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/testing.h"
#include "renio/packed_dib.h"
#include "renio/palette_state.h"
#include "renio/show_picture.h"
#include "tests/renio/reference.h"
#include "tests/renio/view_window.h"
#include "tests/support/picture_builder.h"

namespace {

using platform::DisplayKind;
using renio_test::Rgb;

// Draws small generated pictures into a test window and compares the pixels with colours worked
// out separately from the same index pattern and colour table. Drawing is steered by globals: a
// test makes its window, sets CurrentPicture and sometimes Scale, calls ShowCurrentPicture, then
// looks at CurrentDib, WindowPaletteState and the pixels. The fixture resets that state first,
// because it outlives a test. The failure tests depend on the order of Local allocations: DIB
// record, DIB block, palette description.
const Rgb kWhite{255, 255, 255};

// Red rises from 5 to 245, so no two entries are equal and none is black. A wrong index, or one
// past the table, therefore shows up as a wrong colour.
std::vector<Rgb> SixteenColours() {
  std::vector<Rgb> table;
  for (int i = 0; i < 16; ++i)
    table.push_back(Rgb{static_cast<std::uint8_t>(i * 16 + 5), static_cast<std::uint8_t>(200 - i * 9),
                        static_cast<std::uint8_t>((i * 77) % 256)});
  return table;
}

// The remainder keeps indices inside the sixteen colours, and the x * y term makes rows more than
// shifted copies of each other. For example, (2, 1) gives 6 + 5 + 2 = 13.
unsigned Pattern(int x, int y) { return static_cast<unsigned>((x * 3 + y * 5 + x * y) % 16); }

// What COLORONCOLOR stretching shows: destination pixel d takes source pixel d * source / destination.
std::vector<Rgb> Stretched(const std::vector<Rgb>& table, int width, int height, int destWidth, int destHeight) {
  // Pixels are listed row by row from the top. Multiplying before dividing keeps the fraction:
  // from 5 to 12 columns, column 7 takes 35 / 12 = 2.
  std::vector<Rgb> out;
  for (int y = 0; y < destHeight; ++y)
    for (int x = 0; x < destWidth; ++x) out.push_back(table[Pattern(x * width / destWidth, y * height / destHeight)]);
  return out;
}

class DibPathTest : public ::testing::Test {
 protected:
  void SetUp() override { renio_test::ResetDrawingState(DisplayKind::Palette256); }
};

TEST_F(DibPathTest, ConversionLayout) {
  const std::vector<Rgb> table = SixteenColours();
  struct Case {
    int width, stride;
  };
  // Rows are padded to a multiple of four bytes: 3 becomes 4 and 101 becomes 104, while 4 needs no
  // padding.
  for (Case c : {Case{3, 4}, Case{101, 104}, Case{4, 4}, Case{1, 4}}) {
    auto picture = fixtures::MakeIndexedPicture(c.width, 3, 8, table, Pattern);
    PackedDib* dib = ConvertPictureToDib(nullptr, picture->get());
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->Stride, c.stride) << c.width;
    const BITMAPINFOHEADER& h = dib->Header->bmiHeader;
    // The positive height marks a bottom-up bitmap. Zero is valid for the image size because the
    // data is uncompressed, and zero colours used means the full 256 for 8 bits.
    EXPECT_EQ((std::vector<long>{h.biSize, h.biWidth, h.biHeight, h.biPlanes, h.biBitCount, h.biCompression,
                                 h.biSizeImage, h.biClrUsed}),
              (std::vector<long>{40, c.width, 3, 1, 8, 0, 0, 0}));
    const auto* colours = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const std::uint8_t*>(dib->Header) + 40);
    // The picture has 16 colours but the DIB table has 256, so the rest must be filled with black
    // and not left as the allocation gave them.
    for (int i = 0; i < 256; ++i) {
      const Rgb expected = i < 16 ? table[i] : Rgb{0, 0, 0};
      EXPECT_EQ((Rgb{colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue}), expected) << i;
      EXPECT_EQ(colours[i].rgbReserved, 0);
    }
    // Header, colour table and pixels share one block: 40 bytes, then 256 entries of 4 bytes, then
    // the rows.
    EXPECT_EQ(dib->Bits, reinterpret_cast<std::uint8_t*>(dib->Header) + 40 + 1024);
    // The top row is stored last. At width 3 it occupies bytes 8 to 11, and byte 11 is padding
    // that must be zero.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < c.stride; ++x)
        EXPECT_EQ(dib->Bits[(2 - y) * c.stride + x], x < c.width ? Pattern(x, y) : 0u) << x << "," << y;
    FreeDib(dib);
  }
  // Freeing no DIB is allowed.
  FreeDib(nullptr);
}

TEST_F(DibPathTest, PictureDrawnWithItsOwnPalette) {
  const std::vector<Rgb> table = SixteenColours();
  auto picture = fixtures::MakeIndexedPicture(13, 7, 8, table, Pattern);
  renio_test::ViewWindow window(13, 7);
  // Palette handling depends on this, so the test stops here if the display was not recognised as
  // a palette device.
  ASSERT_EQ(PaletteDevice, 1);
  CurrentPicture = picture->get();
  ShowCurrentPicture(window.view());
  ASSERT_NE(CurrentDib, nullptr);
  // Asking for more than 256 entries proves the palette has exactly 256; a request for 256 would
  // not reveal a larger one.
  std::vector<PALETTEENTRY> entries(300);
  ASSERT_EQ(GetPaletteEntries(WindowPaletteState->Palette, 0, 300, entries.data()), 256u);
  for (int i = 0; i < 256; ++i) {
    const Rgb expected = i < 16 ? table[i] : Rgb{0, 0, 0};
    EXPECT_EQ((Rgb{entries[i].peRed, entries[i].peGreen, entries[i].peBlue}), expected) << i;
    EXPECT_EQ(entries[i].peFlags, 0);
  }
  const std::vector<Rgb> shown = window.WindowPixels();
  EXPECT_EQ(shown, Stretched(table, 13, 7, 13, 7));
  EXPECT_EQ(window.OffscreenPixels(), shown);
}

TEST_F(DibPathTest, PlatformStretchesAtReducedScales) {
  const std::vector<Rgb> table = SixteenColours();
  auto picture = fixtures::MakeIndexedPicture(41, 29, 8, table, Pattern);
  for (int scale = 2; scale <= 4; ++scale) {
    // The window size is rounded down, so the real ratio can exceed the scale. At scale 3 the
    // width is 13, and column 12 shows source column 12 * 41 / 13 = 37, not 36.
    renio_test::ViewWindow window(41 / scale, 29 / scale);
    CurrentPicture = picture->get();
    Scale = scale;
    ShowCurrentPicture(window.view());
    const std::vector<Rgb> shown = window.WindowPixels();
    EXPECT_EQ(shown, Stretched(table, 41, 29, 41 / scale, 29 / scale)) << "scale " << scale;
    EXPECT_EQ(window.OffscreenPixels(), shown) << "scale " << scale;
  }
}

// A window held wider than the picture at full size: the window and its
// off-screen copy both show the picture stretched over the client area, so
// a repaint shows what the drawing showed.
TEST_F(DibPathTest, WiderWindowAtFullSizeMatchesItsCopy) {
  const std::vector<Rgb> table = SixteenColours();
  auto picture = fixtures::MakeIndexedPicture(5, 4, 8, table, Pattern);
  renio_test::ViewWindow window(12, 4);
  CurrentPicture = picture->get();
  ShowCurrentPicture(window.view());
  const std::vector<Rgb> shown = window.WindowPixels();
  // The five source columns come out 3, 2, 3, 2 and 2 pixels wide.
  EXPECT_EQ(shown, Stretched(table, 5, 4, 12, 4));
  EXPECT_EQ(window.OffscreenPixels(), shown);
}

TEST_F(DibPathTest, TwoDrawingsLeaveOnePaletteAndOneDib) {
  const std::vector<Rgb> table = SixteenColours();
  auto first = fixtures::MakeIndexedPicture(6, 6, 8, table, Pattern);
  auto second = fixtures::MakeIndexedPicture(6, 6, 8, {{1, 2, 3}, {200, 100, 50}}, [](int x, int) { return x & 1u; });
  renio_test::ViewWindow window(6, 6);
  using platform::testing::AllocKind;
  // Counted after the window exists, so its own palette is in the baseline. Each drawing must then
  // replace a palette and not add one.
  const int palettes = platform::testing::LiveGdiObjects().palettes;
  const int blocks = platform::testing::LiveBlocks(AllocKind::Local);
  CurrentPicture = first->get();
  ShowCurrentPicture(window.view());
  CurrentPicture = second->get();
  ShowCurrentPicture(window.view());
  EXPECT_EQ(platform::testing::LiveGdiObjects().palettes, palettes);
  EXPECT_EQ(platform::testing::LiveBlocks(AllocKind::Local), blocks + 2);  // one DIB: its record and its block
  std::vector<Rgb> expected;
  // The position in the list gives the column's parity only because the width, 6, is even.
  for (int i = 0; i < 36; ++i) expected.push_back(i % 2 ? Rgb{200, 100, 50} : Rgb{1, 2, 3});
  EXPECT_EQ(window.WindowPixels(), expected);
  // The driver path after it frees the DIB.
  auto rgb = fixtures::MakeDirectPicture(6, 6, [](int, int) { return Rgb{0, 0, 255}; });
  CurrentPicture = rgb->get();
  ShowCurrentPicture(window.view());
  EXPECT_EQ(CurrentDib, nullptr);
  EXPECT_EQ(platform::testing::LiveBlocks(AllocKind::Local), blocks);
  EXPECT_EQ(platform::testing::LiveGdiObjects().palettes, palettes);
}

TEST_F(DibPathTest, ConversionFailureShowsItsMessagesAndKeepsTheWindow) {
  auto picture = fixtures::MakeIndexedPicture(4, 4, 8, SixteenColours(), Pattern);
  renio_test::ViewWindow window(4, 4);
  CurrentPicture = picture->get();
  // Taken before any drawing, to show later that a failed conversion paints nothing.
  const std::vector<Rgb> before = window.WindowPixels();
  struct Case {
    int nth;
    const char* message;
  };
  // Failing the first allocation loses the DIB record, failing the second loses the block. In the
  // second case the record already exists and must be freed, which the block count at the end
  // checks.
  for (Case c : {Case{1, "Cannot allocate DIB"}, Case{2, "Cannot allocate bitmap"}}) {
    // Without this the second round would also count the two boxes of the first.
    platform::testing::ClearMessageBoxes();
    const int blocks = platform::testing::LiveBlocks(platform::testing::AllocKind::Local);
    platform::testing::FailAllocation(platform::testing::AllocKind::Local, c.nth);
    ShowCurrentPicture(window.view());
    platform::testing::StopFailingAllocations();
    const auto& boxes = platform::testing::MessageBoxes();
    // The conversion reports the exact cause first, then its caller adds the general error. The
    // count is asserted because both boxes are indexed below.
    ASSERT_EQ(boxes.size(), 2u) << c.message;
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].caption, "Vistrel");
    EXPECT_EQ(boxes[0].style, MB_OK);
    EXPECT_EQ(boxes[0].owner, window.window());
    EXPECT_EQ(boxes[1].text, "Error in conversion");
    EXPECT_EQ(boxes[1].caption, "Vistrel");
    EXPECT_EQ(boxes[1].style, MB_OK | MB_ICONERROR);
    EXPECT_EQ(CurrentDib, nullptr);
    EXPECT_EQ(window.WindowPixels(), before);
    EXPECT_EQ(platform::testing::LiveBlocks(platform::testing::AllocKind::Local), blocks);
  }
}

// An 8-bit picture without a colour table (8-plane hold-and-modify) has no
// indices to put in a DIB: the display driver draws its colours.
TEST_F(DibPathTest, EightBitPictureWithoutTableTakesTheDriver) {
  auto picture = fixtures::MakeDirectPicture(
      6, 4, [](int x, int y) { return Rgb{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60), 77}; },
      8);
  renio_test::ViewWindow window(6, 4);
  CurrentPicture = picture->get();
  ShowCurrentPicture(window.view());
  // Having 8 bits per pixel is not enough to choose the DIB path.
  EXPECT_EQ(CurrentDib, nullptr);
  EXPECT_EQ(window.WindowPixels(), renio_test::DriverImage(DisplayKind::Palette256, picture->picture, 1, 6, 4, kWhite));
}

TEST_F(DibPathTest, PaletteThatCannotBeMadeKeepsTheOneInUse) {
  auto picture = fixtures::MakeIndexedPicture(4, 2, 8, SixteenColours(), Pattern);
  renio_test::ViewWindow window(4, 2);
  HPALETTE before = WindowPaletteState->Palette;
  CurrentPicture = picture->get();
  // The DIB record and block come first, then the palette description.
  platform::testing::FailAllocation(platform::testing::AllocKind::Local, 3);
  ShowCurrentPicture(window.view());
  platform::testing::StopFailingAllocations();
  // Unlike a failed conversion, this is not reported: the DIB is kept and the window stays with
  // its earlier palette.
  EXPECT_EQ(WindowPaletteState->Palette, before);
  EXPECT_NE(CurrentDib, nullptr);
  EXPECT_TRUE(platform::testing::MessageBoxes().empty());
}

}  // namespace
