// The palette surface: band layout, spans with and without a kernel, the
// flush to the window and the off-screen copy, and failures while opening.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/testing.h"
#include "renio/colour_code.h"
#include "renio/display_record.h"
#include "renio/palette_slot_order.h"
#include "renio/palette_surface.h"
#include "renio/offscreen.h"
#include "renio/window_palette_build.h"
#include "tests/renio/reference.h"
#include "tests/renio/traces.h"
#include "tests/renio/view_window.h"

namespace {

using platform::DisplayKind;
using renio_test::Rgb;

// Fills in by hand the settings a palette surface is opened with, for a destination of one row.
// Amplitude 64 matters only when the mode dithers; mode 0 gives a surface without a kernel.
DisplayRecord Record(int width, int mode, int blockWidth = 1, int blockHeight = 1) {
  DisplayRecord record{};
  record.Settings.DitherMode = static_cast<std::uint8_t>(mode);
  record.Settings.DitherAmplitude = 64;
  record.Settings.Columns = static_cast<std::int16_t>(width);
  record.Settings.Rows = 1;
  record.Settings.DestRight = static_cast<std::int16_t>(width);
  record.Settings.DestBottom = 1;
  record.Settings.BlockWidth = static_cast<std::int16_t>(blockWidth);
  record.Settings.BlockHeight = static_cast<std::int16_t>(blockHeight);
  return record;
}

class PaletteSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { renio_test::ResetDrawingState(DisplayKind::Palette256); }
  // Puts the plain cube in, as every drawing by the display driver does.
  static void UseCube(renio_test::ViewWindow& window) {
    // BuildWindowPalette hands back the palette it replaced, and the caller has to delete it. That
    // comes last, after the view has taken the new one, because a palette still selected must not
    // be deleted.
    HPALETTE replaced = BuildWindowPalette(0);
    SelectWindowPalette(window.view());
    DeleteObject(replaced);
  }
};

TEST_F(PaletteSurfaceTest, BandLayoutForWidth101) {
  renio_test::ViewWindow window(101, 2);
  DisplayRecord record = Record(101, 5);
  auto* s = static_cast<PaletteSurface*>(OpenPaletteSurface(window.view(), &record));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->BandDepth, 8);
  EXPECT_EQ(s->BandWidth, 101);
  // Rows of a DIB are padded to a multiple of four bytes, so 101 pixels take 104. The header gives
  // the padded width too, while BandWidth keeps the real one.
  EXPECT_EQ(s->Stride, 104);
  // The masks and shifts pack a colour into a 3-3-2 code: the top three bits of red stay in place,
  // those of green move down by 3 and the top two of blue by 6.
  EXPECT_EQ((std::vector<int>{s->RedMask, s->RedShift, s->GreenMask, s->GreenShift, s->BlueShift}),
            (std::vector<int>{0xE0, 0, 0xE0, 3, 6}));
  const BITMAPINFOHEADER& h = s->BandInfo->bmiHeader;
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 104);
  EXPECT_EQ(h.biHeight, 1);
  EXPECT_EQ(h.biBitCount, 8);
  EXPECT_EQ(h.biSizeImage, 104u);
  EXPECT_EQ(h.biClrUsed, 256u);
  EXPECT_EQ(h.biClrImportant, 256u);
  // The colour table after the 40-byte header holds 16-bit palette indices instead of RGB entries.
  // Entry i is i, so a band byte names a palette slot directly.
  const auto* slots = reinterpret_cast<const std::uint16_t*>(reinterpret_cast<const std::uint8_t*>(s->BandInfo) + 40);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(slots[i], i);
  // The window palette made at creation is in use: the lookup inverts its slot order.
  for (int slot = 0; slot < 256; ++slot) EXPECT_EQ(s->Lookup[PaletteSlotOrder[slot]], slot);
  ClosePaletteSurface(s);
}

TEST_F(PaletteSurfaceTest, UndditheredSpansFillWholeBlocks) {
  renio_test::ViewWindow window(16, 2);
  UseCube(window);
  DisplayRecord record = Record(16, 0, 2, 2);
  auto* s = static_cast<PaletteSurface*>(OpenPaletteSurface(window.view(), &record));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Kernel, nullptr);
  const std::uint8_t white[4] = {255, 255, 255, 0};
  // The arguments are first column, row, last column and colour, with the last column included.
  // Column 3 with blocks two wide covers band pixels 6 and 7, on both lines of the block.
  PutPaletteSpan(s, 3, 0, 3, white);
  for (int r = 0; r < 2; ++r)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(s->Pixels[r * s->Stride + x], (x == 6 || x == 7) ? s->Lookup[0xFF] : 0) << x << "," << r;
  EXPECT_EQ(s->Lookup[0xFF], 0xFF);
  // A span past the band is cut at its end, never written beyond it.
  const std::uint8_t red[4] = {255, 0, 0, 0};
  // Columns 7 to 40 would cover pixels 14 to 81, but the band ends after pixel 15.
  PutPaletteSpan(s, 7, 0, 40, red);
  EXPECT_EQ(s->Pixels[15], 0xE0);
  ClosePaletteSurface(s);
}

TEST_F(PaletteSurfaceTest, OrderedKernelThenCode) {
  renio_test::ViewWindow window(2, 2);
  UseCube(window);
  DisplayRecord record = Record(2, 5);
  auto* s = static_cast<PaletteSurface*>(OpenPaletteSurface(window.view(), &record));
  ASSERT_NE(s, nullptr);
  const std::uint8_t grey[4] = {100, 100, 100, 0};
  // Row 0: 121 and 107; row 1: 100 and 115 (each reduced to its code).
  const int kExpected[2][2] = {{ColourCode(121, 121, 121), ColourCode(107, 107, 107)},
                               {ColourCode(100, 100, 100), ColourCode(115, 115, 115)}};
  // Nothing is flushed between the rows: the band holds one row, so the spans of row 1 overwrite
  // those of row 0. The row number still reaches the kernel and selects the other half of the
  // pattern.
  for (int row = 0; row < 2; ++row) {
    PutPaletteSpan(s, 0, row, 0, grey);
    PutPaletteSpan(s, 1, row, 1, grey);
    EXPECT_EQ(s->Pixels[0], kExpected[row][0]) << row;
    EXPECT_EQ(s->Pixels[1], kExpected[row][1]) << row;
  }
  ClosePaletteSurface(s);
}

TEST_F(PaletteSurfaceTest, FlushReachesWindowAndOffscreen) {
  renio_test::ViewWindow window(5, 3);
  UseCube(window);
  renio_test::Traces traces;
  DisplayRecord record = Record(5, 0);
  auto* s = static_cast<PaletteSurface*>(OpenPaletteSurface(window.view(), &record));
  ASSERT_NE(s, nullptr);
  // All five are exact cube colours, so they come back unchanged: 109 is 3 * 255 / 7, 72 is 2 *
  // 255 / 7 and 170 is 2 * 85.
  const std::uint8_t colours[5][4] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 0}, {109, 72, 170, 0}};
  for (int x = 0; x < 5; ++x) PutPaletteSpan(s, x, 1, x, colours[x]);
  EXPECT_EQ(FlushPaletteBand(s, 1), 1);
  ClosePaletteSurface(s);
  // The window is five wide, so index 5 + x is row 1, the row that was flushed. Row 0 must keep
  // its white background.
  const std::vector<Rgb> shown = window.WindowPixels();
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(shown[5 + x], (Rgb{colours[x][0], colours[x][1], colours[x][2]})) << x;
    EXPECT_EQ(shown[x], (Rgb{255, 255, 255})) << "row 0 untouched";
  }
  EXPECT_EQ(window.OffscreenPixels(), shown);
  EXPECT_TRUE(traces.texts.empty());
}

TEST_F(PaletteSurfaceTest, NoOffscreenStillReachesTheWindow) {
  renio_test::ViewWindow window(3, 1);
  UseCube(window);
  // With the off-screen copy gone, the flush still draws to the window and leaves one trace about
  // the missing DC.
  DestroyOffscreen(window.view());
  renio_test::Traces traces;
  DisplayRecord record = Record(3, 0);
  auto* s = static_cast<PaletteSurface*>(OpenPaletteSurface(window.view(), &record));
  ASSERT_NE(s, nullptr);
  const std::uint8_t blue[4] = {0, 0, 255, 0};
  PutPaletteSpan(s, 0, 0, 2, blue);
  FlushPaletteBand(s, 0);
  ClosePaletteSurface(s);
  EXPECT_EQ(window.WindowPixels(), std::vector<Rgb>(3, Rgb{0, 0, 255}));
  EXPECT_EQ(traces.Count("No MemoryDC"), 1);
}

// A copy that fails is only traced; the window still gets its band.
TEST_F(PaletteSurfaceTest, FailedCopyToTheOffscreenIsTraced) {
  renio_test::ViewWindow window(3, 1);
  UseCube(window);
  DestroyOffscreen(window.view());
  // A deleted DC leaves a handle that isn't null but no longer works. The flush therefore tries
  // the copy and fails, unlike in the test above, where there is no DC at all.
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  window.view()->OffscreenDC = gone;
  renio_test::Traces traces;
  DisplayRecord record = Record(3, 0);
  auto* s = static_cast<PaletteSurface*>(OpenPaletteSurface(window.view(), &record));
  ASSERT_NE(s, nullptr);
  const std::uint8_t green[4] = {0, 255, 0, 0};
  PutPaletteSpan(s, 0, 0, 2, green);
  EXPECT_EQ(FlushPaletteBand(s, 0), 1);
  ClosePaletteSurface(s);
  // The dead handle is taken out again so that the window's teardown doesn't find it.
  window.view()->OffscreenDC = nullptr;
  EXPECT_EQ(window.WindowPixels(), std::vector<Rgb>(3, Rgb{0, 255, 0}));
  ASSERT_EQ(traces.texts.size(), 1u);
  // rfind with position 0 matches only at the start, so this checks the prefix of the trace.
  EXPECT_EQ(traces.texts[0].rfind("2: ", 0), 0u) << traces.texts[0];
}

// Every allocation and every GDI creation of the open may fail: the open
// then gives nothing and leaves nothing behind.
TEST_F(PaletteSurfaceTest, FailedOpenLeavesNothing) {
  renio_test::ViewWindow window(7, 1);
  DisplayRecord record = Record(7, 5);
  using platform::testing::AllocKind;
  // Both baselines are taken with the window already made, so only what the opens leave behind can
  // change them.
  const int localBefore = platform::testing::LiveBlocks(AllocKind::Local);
  const auto gdiBefore = platform::testing::LiveGdiObjects();
  int failures = 0;
  // The limit lies far beyond what an open allocates. Once nth passes the last allocation nothing
  // fails, and the open succeeds and is closed again.
  for (int nth = 1; nth < 400; ++nth) {
    platform::testing::FailAllocation(AllocKind::Local, nth);
    void* s = OpenPaletteSurface(window.view(), &record);
    platform::testing::StopFailingAllocations();
    if (s != nullptr) {
      ClosePaletteSurface(s);
      // Only the surface, noise table, pixels and band header make a failed open.
      continue;
    }
    ++failures;
    EXPECT_EQ(platform::testing::LiveBlocks(AllocKind::Local), localBefore) << nth;
  }
  // A failed noise table isn't among the three: the surface then opens without a kernel.
  EXPECT_EQ(failures, 3);  // the surface record, Pixels and BandInfo
  for (int nth = 1; nth <= 2; ++nth) {
    // Fails the first and then the second GDI object the open creates; 0 turns this off again. A
    // surface that opens regardless is closed, so it doesn't upset the counts below as well.
    platform::testing::FailGdiCreation(nth);
    void* s = OpenPaletteSurface(window.view(), &record);
    platform::testing::FailGdiCreation(0);
    EXPECT_EQ(s, nullptr) << "GDI creation " << nth;
    if (s != nullptr) ClosePaletteSurface(s);
  }
  const auto gdiAfter = platform::testing::LiveGdiObjects();
  EXPECT_EQ(gdiAfter.deviceContexts, gdiBefore.deviceContexts);
  EXPECT_EQ(gdiAfter.bitmaps, gdiBefore.bitmaps);
  EXPECT_EQ(platform::testing::LiveBlocks(AllocKind::Local), localBefore);
}

}  // namespace
