/*
 * Checks bit copies and solid fills on memory bitmaps, pixel by pixel, on true colour, high colour
 * and palette displays. A test usually picks a display, draws through a memory DC and compares the
 * bitmap read back with colours worked out separately. The palette tests depend on shared state:
 * the display kind and the system palette are common to all DCs, so realising a palette in one DC
 * can change what another draws. Palettes and brushes have to be selected out of a DC before they
 * are deleted, which is why the tests put stock objects back first.
 */
#include "platform/user.h"
#include "tests/platform/gdi_test_support.h"

namespace {

using namespace gdi_test;
using platform::DisplayKind;

class BlitFillTest : public GdiTest {
 protected:
  // A canvas whose pixel (x, y) is primary (x + 3y) % 8.
  HDC PatternCanvas(int width, int height, HBITMAP* bitmap) {
    HDC dc = MemoryCanvas(width, height, bitmap);
    std::vector<int> pixels;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels.push_back(Pattern(x, y));
    Dib dib = Dib::Indexed(width, height, pixels, kPrimaries);
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, dib.Bits(), dib.Info(), DIB_RGB_COLORS);
    return dc;
  }
  // A step right adds 1 and a step down adds 3, modulo 8, so a copy that is off by one pixel in
  // either direction shows.
  static int Pattern(int x, int y) { return (x + 3 * y) % 8; }
  // The default rectangle is far larger than the canvases and counts on FillRect to clip it.
  void Fill(HDC dc, Colour c, RECT r = {0, 0, 1000, 1000}) {
    HBRUSH brush = CreateSolidBrush(RGB(c.r, c.g, c.b));
    EXPECT_EQ(FillRect(dc, &r, brush), 1);
    DeleteObject(brush);
  }
};

TEST_F(BlitFillTest, SourceCopyClipsBothRectangles) {
  // Marks pixels the copy must leave alone. High colour cannot hold 128 exactly, so the expected
  // value is converted for that display.
  const Colour g{128, 128, 128};
  struct Case {
    const char* name;
    // Clipping one rectangle has to shift the other. For "destination off the left and top", pixel
    // (0, 0) takes source (2, 1), which is primary (2 + 3) % 8 = 5. For "source off the left and
    // top", the first pixel written is (1, 2), from source (0, 0).
    int x, y, w, h, xs, ys;
  } cases[] = {
      {"inside", 1, 1, 3, 2, 2, 1},
      {"destination off the left and top", -2, -1, 4, 3, 0, 0},
      {"source off the left and top", 0, 0, 4, 4, -1, -2},
      {"past the right and bottom of both", 3, 2, 10, 10, 4, 3},
      {"entirely outside", 10, 0, 3, 3, 0, 0},
      {"empty", 0, 0, 0, 5, 0, 0},
  };
  for (DisplayKind kind : kAllKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << platform::DisplayKindName(kind) << ": " << c.name);
      UseDisplay(kind);
      HBITMAP from, to;
      HDC source = PatternCanvas(6, 5, &from);
      HDC dest = MemoryCanvas(5, 4, &to);
      Fill(dest, g);
      // Success is expected even when nothing overlaps or the size is zero.
      EXPECT_TRUE(BitBlt(dest, c.x, c.y, c.w, c.h, source, c.xs, c.ys, SRCCOPY));
      Picture shown = BitmapPicture(to);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
          // Maps the destination pixel back to its source. A pixel counts as copied only if it
          // lies in the requested rectangle and its source lies in the 6 by 5 bitmap.
          int sx = x - c.x + c.xs, sy = y - c.y + c.ys;
          bool copied = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0 && sx < 6 && sy >= 0 &&
                        sy < 5;
          Colour expected = copied ? kPrimaries[Pattern(sx, sy)] : kind == DisplayKind::HiColor ? AsShownOnHiColor(g) : g;
          EXPECT_EQ(shown.At(x, y), expected) << x << "," << y;
        }
      DeleteDC(source);
      DeleteDC(dest);
      DeleteObject(from);
      DeleteObject(to);
    }
  }
}

TEST_F(BlitFillTest, OverlappingCopiesWithinOneBitmap) {
  HBITMAP bitmap;
  HDC dc = PatternCanvas(6, 6, &bitmap);
  // The expected pixels come from a picture taken before the copy, since the copy overwrites part
  // of its own source.
  Picture before = BitmapPicture(bitmap);
  // Source rows 0 to 2 go to rows 2 to 4. Copied from the top down, row 2 would be overwritten
  // before it is read.
  EXPECT_TRUE(BitBlt(dc, 1, 2, 4, 3, dc, 0, 0, SRCCOPY));  // down and right
  Picture after = BitmapPicture(bitmap);
  for (int y = 2; y < 5; ++y)
    for (int x = 1; x < 5; ++x) EXPECT_EQ(after.At(x, y), before.At(x - 1, y - 2)) << x << "," << y;
  before = after;
  // The opposite case: rows 1 to 4 move to rows 0 to 3, so copying from the bottom up would spoil
  // the source. Together the two copies require the order to follow the direction.
  EXPECT_TRUE(BitBlt(dc, 0, 0, 4, 4, dc, 1, 1, SRCCOPY));  // up and left
  after = BitmapPicture(bitmap);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(after.At(x, y), before.At(x + 1, y + 1)) << x << "," << y;
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST_F(BlitFillTest, RasterOperationsWithoutSource) {
  HBITMAP bitmap;
  HDC dc = MemoryCanvas(3, 1, &bitmap);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(dc, brush);
  EXPECT_TRUE(BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, WHITENESS));
  EXPECT_TRUE(BitBlt(dc, 1, 0, 1, 1, nullptr, 0, 0, PATCOPY));
  // Asks for 5 by 5 at the last pixel of a 3 by 1 canvas, so this one also has to be clipped.
  EXPECT_TRUE(BitBlt(dc, 2, 0, 5, 5, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(BitmapPicture(bitmap).pixels, (std::vector<Colour>{kWhite, Colour{1, 2, 3}, kBlack}));
  EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, dc, 0, 0, 0x00660046)) << "SRCINVERT is not offered";
  EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY)) << "no source";
  // Takes the brush out of the DC, since an object must not be deleted while it is selected.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST_F(BlitFillTest, FillRectClipsAndExcludesTheRightAndBottomEdges) {
  HBITMAP bitmap;
  HDC dc = MemoryCanvas(4, 3, &bitmap);
  Fill(dc, kBlack);
  Fill(dc, kRed, {1, 1, 3, 2});
  Fill(dc, kBlue, {-5, -5, 1, 1});
  Fill(dc, kGreen, {3, 2, 99, 99});
  Fill(dc, kWhite, {2, 2, 1, 3});  // right before left: nothing
  const Colour K = kBlack, R = kRed, B = kBlue, G = kGreen;
  // Row by row: blue reaches only (0, 0), because its right and bottom edges at 1 are excluded;
  // red covers columns 1 and 2 of row 1; green is clipped to the corner (3, 2).
  EXPECT_EQ(BitmapPicture(bitmap).pixels, (std::vector<Colour>{B, K, K, K, K, R, R, K, K, K, K, G}));
  RECT r{0, 0, 4, 3};
  // A null brush paints nothing but still succeeds, while a null rectangle fails.
  EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
  EXPECT_EQ(FillRect(dc, nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
  // A system colour brush, as window classes name their background.
  EXPECT_EQ(FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1))), 1);
  COLORREF window = GetSysColor(COLOR_WINDOW);
  EXPECT_EQ(BitmapPicture(bitmap).At(0, 0), (Colour{GetRValue(window), GetGValue(window), GetBValue(window)}));
  DeleteDC(dc);
  DeleteObject(bitmap);
}

// Brush colours on palette displays become the nearest colour of the DC's
// palette: the default one (the static colours) or one selected.
TEST_F(BlitFillTest, BrushColoursMapToTheNearestPaletteColour) {
  // With a palette the brush goes to the nearest entry of that palette, even where a static colour
  // is nearer: (150, 20, 20) becomes (200, 10, 10), not (128, 0, 0). On 16 colours a second step
  // follows from there: (200, 10, 10) is nearer to (255, 0, 0), at a squared distance of 3225,
  // than to (128, 0, 0) at 5384. Without the palette the same brush gives (128, 0, 0).
  struct Case {
    DisplayKind kind;
    bool withPalette;
    Colour brush;
    Colour shown;
  } cases[] = {
      {DisplayKind::TrueColor, false, {150, 20, 20}, {150, 20, 20}},
      {DisplayKind::HiColor, false, {150, 20, 20}, AsShownOnHiColor({150, 20, 20})},
      {DisplayKind::Palette256, false, {150, 20, 20}, {128, 0, 0}},
      {DisplayKind::Palette256, true, {150, 20, 20}, {200, 10, 10}},
      {DisplayKind::Palette16, false, {150, 20, 20}, {128, 0, 0}},
      // Pale green is a static colour, not one of the 16: it becomes light grey.
      {DisplayKind::Palette16, false, {192, 220, 192}, {192, 192, 192}},
      // The nearest of the 16, not of the static colours (160, 160, 164 would
      // have led to light grey).
      {DisplayKind::Palette16, false, {150, 150, 150}, {128, 128, 128}},
      {DisplayKind::Palette16, true, {150, 20, 20}, {255, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << platform::DisplayKindName(c.kind) << (c.withPalette ? " with palette" : ""));
    UseDisplay(c.kind);
    HBITMAP bitmap;
    HDC dc = MemoryCanvas(1, 1, &bitmap);
    HPALETTE palette = MakePalette({Entry(kBlack), Entry({200, 10, 10}), Entry(kWhite)});
    if (c.withPalette) {
      SelectPalette(dc, palette, FALSE);
      RealizePalette(dc);
    }
    Fill(dc, c.brush);
    EXPECT_EQ(BitmapPicture(bitmap).At(0, 0), c.shown);
    // Selecting the stock palette frees the test's own one for deletion.
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(palette);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

// Colours a DC works out once and keeps: after each change of the palettes
// a DC that drew before draws what a new DC with the same palette draws.
class KeptColoursTest : public BlitFillTest {
 protected:
  static constexpr int kProbes = 48;
  // Probes 0 to 3 are palette indices, 4 to 7 the moved colours, and the rest are spread by
  // multiplying: probe 8 is (424, 808, 1208) modulo 256, or (168, 40, 184).
  static COLORREF Probe(int i) {
    // Palette indices, the colours the steps below move, and a spread of others.
    if (i < 4) return PALETTEINDEX(static_cast<WORD>(i));
    const COLORREF moved[] = {RGB(200, 10, 10), RGB(10, 200, 10), RGB(255, 251, 240), RGB(250, 250, 240)};
    if (i < 8) return moved[i - 4];
    return RGB((i * 53) % 256, (i * 101) % 256, (i * 151) % 256);
  }
  static void Draw(HDC dc) {
    for (int i = 0; i < kProbes; ++i) {
      HBRUSH brush = CreateSolidBrush(Probe(i));
      RECT pixel{i, 0, i + 1, 1};
      EXPECT_EQ(FillRect(dc, &pixel, brush), 1);
      DeleteObject(brush);
    }
  }
  // What a DC made now, with palette selected, draws.
  std::vector<Colour> Fresh(HPALETTE palette) {
    HBITMAP bitmap;
    HDC dc = MemoryCanvas(kProbes, 1, &bitmap);
    // Selected but not realised: realising here would change the system palette and with it the
    // state under test.
    SelectPalette(dc, palette, FALSE);
    Draw(dc);
    std::vector<Colour> shown = BitmapPicture(bitmap).pixels;
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return shown;
  }
  // The palette passed must be the one selected in dc. Both draw under the same system palette, so
  // a difference can only come from colours that dc kept from an earlier state.
  void ExpectLikeAFreshDc(HDC dc, HBITMAP bitmap, HPALETTE palette, const char* step) {
    Draw(dc);
    EXPECT_EQ(BitmapPicture(bitmap).pixels, Fresh(palette)) << step;
  }
  // The use of static colours is a setting of the screen, so it is changed through a screen DC and
  // applies to the other DCs too.
  void SetUse(UINT use) {
    HDC screen = GetDC(nullptr);
    SetSystemPaletteUse(screen, use);
    ReleaseDC(nullptr, screen);
  }
};

TEST_F(KeptColoursTest, ADcThatDrewFollowsEveryChangeOfItsColours) {
  UseDisplay(DisplayKind::Palette256);
  const HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  HBITMAP bitmap;
  HDC dc = MemoryCanvas(kProbes, 1, &bitmap);
  ExpectLikeAFreshDc(dc, bitmap, stock, "default palette");

  // PC_NOCOLLAPSE asks for an entry of its own instead of sharing an equal colour already in the
  // system palette.
  HPALETTE own = MakePalette({Entry({200, 10, 10}, PC_NOCOLLAPSE), Entry(kBlue), Entry({250, 250, 240})});
  SelectPalette(dc, own, FALSE);
  ExpectLikeAFreshDc(dc, bitmap, own, "selected, not realised");
  SetUse(SYSPAL_NOSTATIC256);
  RealizePalette(dc);
  // Confirms that the palette really took over entry 0; without that the following steps would not
  // move any static colour.
  EXPECT_EQ(SystemPalette()[0], (Colour{200, 10, 10}));
  ExpectLikeAFreshDc(dc, bitmap, own, "realised where the static colours were");
  // The static colours come back over entry 0, which the palette still names.
  SetUse(SYSPAL_STATIC);
  ExpectLikeAFreshDc(dc, bitmap, own, "static colours back");
  // Unrealised, it maps to the nearest colours in use until realised again.
  UnrealizeObject(own);
  ExpectLikeAFreshDc(dc, bitmap, own, "unrealised");
  RealizePalette(dc);
  ExpectLikeAFreshDc(dc, bitmap, own, "realised again");

  // The default palette maps to what is in use: another palette fills the
  // free entries, then the static colours change hands.
  SelectPalette(dc, stock, FALSE);
  ExpectLikeAFreshDc(dc, bitmap, stock, "default palette again");
  std::vector<PALETTEENTRY> greys;
  for (int i = 0; i < 256; ++i) greys.push_back(Entry({i, i, i}, PC_NOCOLLAPSE));
  HPALETTE grey = MakePalette(greys);
  HDC greyDc = CreateCompatibleDC(nullptr);
  SelectPalette(greyDc, grey, FALSE);
  SetUse(SYSPAL_NOSTATIC256);
  // Realised through a second DC, so the colours change while dc itself is not called at all.
  RealizePalette(greyDc);
  ExpectLikeAFreshDc(dc, bitmap, stock, "greys everywhere");
  SetUse(SYSPAL_STATIC);
  ExpectLikeAFreshDc(dc, bitmap, stock, "static colours over the greys");

  // The display changes under a DC that stays.
  platform::SetDisplayKind(DisplayKind::Palette16);
  ExpectLikeAFreshDc(dc, bitmap, stock, "another display");
  platform::SetDisplayKind(DisplayKind::Palette256);
  ExpectLikeAFreshDc(dc, bitmap, stock, "the display back");

  // The grey palette leaves its DC before it is deleted. The test's own palette can go last
  // without this step, as dc has held the stock palette since the default was selected again.
  SelectPalette(greyDc, stock, FALSE);
  DeleteDC(greyDc);
  DeleteObject(grey);
  DeleteDC(dc);
  DeleteObject(bitmap);
  DeleteObject(own);
}

TEST_F(BlitFillTest, PaletteIndexColoursNameTheSelectedPalette) {
  UseDisplay(DisplayKind::Palette256);
  HBITMAP bitmap;
  HDC dc = MemoryCanvas(1, 1, &bitmap);
  HPALETTE palette = MakePalette({Entry({1, 2, 3}), Entry({4, 5, 6}, PC_NOCOLLAPSE)});
  SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  // Paints the pixel black first, so that the expected colour can only come from the indexed
  // brush.
  Fill(dc, {0, 0, 0});
  // Index 1 counts within the palette selected in the DC, not within the system palette, so it
  // names (4, 5, 6) wherever realising has placed that entry.
  HBRUSH brush = CreateSolidBrush(PALETTEINDEX(1));
  RECT r{0, 0, 1, 1};
  FillRect(dc, &r, brush);
  EXPECT_EQ(BitmapPicture(bitmap).At(0, 0), (Colour{4, 5, 6}));
  DeleteObject(brush);
  SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(palette);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

}  // namespace
