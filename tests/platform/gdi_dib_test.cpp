#include "tests/platform/gdi_test_support.h"

namespace {

using namespace gdi_test;
using platform::DisplayKind;

class DibTest : public GdiTest {
 protected:
  HBITMAP bitmap_ = nullptr;
  HDC canvas_ = nullptr;
  void Canvas(int width, int height) { canvas_ = MemoryCanvas(width, height, &bitmap_); }
  void DropCanvas() {
    if (canvas_ == nullptr) return;
    DeleteDC(canvas_);
    DeleteObject(bitmap_);
    canvas_ = nullptr;
    EXPECT_EQ(platform::testing::LiveGdiObjects().bitmaps, 0);
    EXPECT_EQ(platform::testing::LiveGdiObjects().deviceContexts, 0);
  }
  void TearDown() override {
    DropCanvas();
    GdiTest::TearDown();
  }
  void Paint(Colour c) {
    HBRUSH brush = CreateSolidBrush(RGB(c.r, c.g, c.b));
    RECT all{0, 0, 1000, 1000};
    FillRect(canvas_, &all, brush);
    DeleteObject(brush);
  }
};

// Picture pixels given top row first; rows that are not expected to change
// hold g (grey, from the fill before).
TEST_F(DibTest, SetDIBitsLoadsTheScanLinesItIsGiven) {
  const Colour g{128, 128, 128};
  Dib dib = Dib::Indexed(3, 4, {0, 1, 2, 1, 2, 3, 2, 3, 0, 3, 0, 1}, {kRed, kGreen, kBlue, kWhite});
  struct Case {
    UINT first, count;
    int returned;
    std::vector<Colour> rows;  // 4 rows x 3 pixels
  } cases[] = {
      {0, 4, 4, {kRed, kGreen, kBlue, kGreen, kBlue, kWhite, kBlue, kWhite, kRed, kWhite, kRed, kGreen}},
      // Scan lines 1 and 2 from the bottom are rows 2 and 1 from the top.
      {1, 2, 2, {g, g, g, kGreen, kBlue, kWhite, kBlue, kWhite, kRed, g, g, g}},
      {3, 5, 1, {kRed, kGreen, kBlue, g, g, g, g, g, g, g, g, g}},
      {4, 1, 0, {g, g, g, g, g, g, g, g, g, g, g, g}},
  };
  for (DisplayKind kind : {DisplayKind::TrueColor, DisplayKind::Palette256}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << platform::DisplayKindName(kind) << " first " << c.first << " count " << c.count);
      UseDisplay(kind);
      Canvas(3, 4);
      Paint(g);
      SelectObject(canvas_, CreateCompatibleBitmap(canvas_, 1, 1));  // the bitmap need not be selected
      int loaded = SetDIBits(canvas_, bitmap_, c.first, c.count, dib.ScanLine(std::min<UINT>(c.first, 3)), dib.Info(),
                             DIB_RGB_COLORS);
      EXPECT_EQ(loaded, c.returned);
      EXPECT_EQ(BitmapPicture(bitmap_).pixels, c.rows);
      DeleteObject(SelectObject(canvas_, bitmap_));
      DropCanvas();
    }
  }
}

TEST_F(DibTest, TopDownDibsLandTheRightWayUp) {
  Canvas(2, 2);
  Dib dib = Dib::Indexed(2, 2, {0, 1, 1, 0}, {kRed, kBlue}, true);
  EXPECT_EQ(SetDIBits(canvas_, bitmap_, 0, 2, dib.Bits(), dib.Info(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(BitmapPicture(bitmap_).pixels, (std::vector<Colour>{kRed, kBlue, kBlue, kRed}));
}

TEST_F(DibTest, TrueColourDibsReachEveryKindAsItCanShowThem) {
  const Colour odd{200, 100, 50};
  Dib dib = Dib::TrueColour(2, 1, {odd, kCyan});
  for (DisplayKind kind : kAllKinds) {
    SCOPED_TRACE(platform::DisplayKindName(kind));
    UseDisplay(kind);
    Canvas(2, 1);
    EXPECT_EQ(SetDIBits(canvas_, bitmap_, 0, 1, dib.Bits(), dib.Info(), DIB_RGB_COLORS), 1);
    Colour expected = odd;
    // Palette kinds: the nearest colour of the default palette (the 20 static
    // colours), then on palette16 that colour's nearest of the fixed 16.
    if (kind == DisplayKind::HiColor) expected = AsShownOnHiColor(odd);
    if (kind == DisplayKind::Palette256 || kind == DisplayKind::Palette16) expected = {128, 128, 0};
    EXPECT_EQ(BitmapPicture(bitmap_).pixels, (std::vector<Colour>{expected, kCyan}));
    DropCanvas();
  }
}

TEST_F(DibTest, RgbColoursMapToTheNearestEntryOfTheSelectedPalette) {
  UseDisplay(DisplayKind::Palette256);
  Canvas(4, 1);
  const Colour darkRed{200, 0, 0}, darkBlue{0, 0, 200}, tieA{100, 0, 0}, tieB{0, 100, 0};
  HPALETTE palette = MakePalette({Entry(kBlack), Entry(darkRed), Entry(darkBlue), Entry(tieA), Entry(tieB)});
  SelectPalette(canvas_, palette, FALSE);
  EXPECT_EQ(RealizePalette(canvas_), 4u);
  // (60, 60, 0) is as near tieA as tieB: the first entry wins. White is not
  // in the palette: it takes the nearest entry, though the system palette
  // holds white as a static colour.
  Dib dib = Dib::TrueColour(4, 1, {{160, 20, 20}, {10, 10, 250}, {60, 60, 0}, {255, 255, 255}});
  EXPECT_EQ(SetDIBits(canvas_, bitmap_, 0, 1, dib.Bits(), dib.Info(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(BitmapPicture(bitmap_).pixels, (std::vector<Colour>{darkRed, darkBlue, tieA, darkRed}));
  SelectPalette(canvas_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(palette);
}

TEST_F(DibTest, PaletteIndexTablesNameEntriesOfTheDcPalette) {
  UseDisplay(DisplayKind::Palette256);
  Canvas(4, 1);
  HPALETTE palette = MakePalette({Entry({11, 22, 33}), Entry({44, 55, 66}), Entry(kRed)});
  SelectPalette(canvas_, palette, FALSE);
  RealizePalette(canvas_);
  // Pixel values index the DIB's table, whose entries index the palette; a
  // pixel beyond the table (3) and an index beyond the palette (7) give entry 0.
  Dib dib = Dib::PaletteIndexed(4, 1, {0, 1, 2, 3}, {2, 1, 7});
  EXPECT_EQ(SetDIBitsToDevice(canvas_, 0, 0, 4, 1, 0, 0, 0, 1, dib.Bits(), dib.Info(), DIB_PAL_COLORS), 1);
  EXPECT_EQ(BitmapPicture(bitmap_).pixels,
            (std::vector<Colour>{kRed, Colour{44, 55, 66}, Colour{11, 22, 33}, Colour{11, 22, 33}}));
  SelectPalette(canvas_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(palette);
}

TEST_F(DibTest, SetDIBitsToDeviceMeasuresTheSourceFromTheBottomLeft) {
  const Colour g{128, 128, 128};
  // 4 x 4, pixel (x, y) = colour (x + y) % 4 of the table, top row first.
  std::vector<int> pixels;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels.push_back((x + y) % 4);
  const std::vector<Colour> table = {kRed, kGreen, kBlue, kWhite};
  Dib dib = Dib::Indexed(4, 4, pixels, table);
  auto colour = [&](int x, int y) { return table[(x + y) % 4]; };
  struct Case {
    const char* name;
    int xd, yd, w, h, xs, ys;
    UINT first, count;
    int returned;
    std::vector<std::pair<int, int>> from;  // source (x, y) per canvas pixel, (-1, -1) untouched
  } cases[] = {
      {"whole", 0, 0, 4, 4, 0, 0, 0, 4, 4, {}},
      // Source columns 1-2, rows 1-2 from the bottom = rows 2 and 1 from the top.
      {"inner rectangle", 0, 0, 2, 2, 1, 1, 0, 4, 4,
       {{1, 1}, {2, 1}, {-1, -1}, {-1, -1}, {1, 2}, {2, 2}, {-1, -1}, {-1, -1}}},
      // A band of the two bottom scan lines draws only where they belong.
      {"band", 0, 0, 4, 4, 0, 0, 0, 2, 2, {}},
      {"clipped at the canvas edge", 2, 3, 4, 4, 0, 0, 0, 4, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas(4, 4);
    Paint(g);
    const std::uint8_t* bits = dib.ScanLine(static_cast<int>(c.first));
    EXPECT_EQ(SetDIBitsToDevice(canvas_, c.xd, c.yd, c.w, c.h, c.xs, c.ys, c.first, c.count, bits, dib.Info(),
                                DIB_RGB_COLORS),
              c.returned);
    Picture shown = BitmapPicture(bitmap_);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        Colour expected = g;
        if (!c.from.empty()) {
          std::size_t i = static_cast<std::size_t>(y) * 4 + x;
          if (i < c.from.size() && c.from[i].first >= 0) expected = colour(c.from[i].first, c.from[i].second);
        } else {
          // Destination (x, y) shows source (x - xd, y - yd) if that scan line was given.
          int sx = x - c.xd, sy = y - c.yd, scan = 3 - sy;
          bool given = sx >= 0 && sx < 4 && sy >= 0 && sy < 4 && scan >= static_cast<int>(c.first) &&
                       scan < static_cast<int>(c.first + c.count);
          if (given) expected = colour(sx, sy);
        }
        EXPECT_EQ(shown.At(x, y), expected) << x << "," << y;
      }
    DropCanvas();
  }
}

TEST_F(DibTest, MalformedHeadersDrawNothing) {
  Canvas(2, 2);
  Paint(kGreen);
  struct Case {
    const char* name;
    void (*spoil)(BITMAPINFOHEADER*);
    UINT use;
  } cases[] = {
      {"header too small", [](BITMAPINFOHEADER* h) { h->biSize = 12; }, DIB_RGB_COLORS},
      {"4 bits", [](BITMAPINFOHEADER* h) { h->biBitCount = 4; }, DIB_RGB_COLORS},
      {"compressed", [](BITMAPINFOHEADER* h) { h->biCompression = 1; }, DIB_RGB_COLORS},
      {"two planes", [](BITMAPINFOHEADER* h) { h->biPlanes = 2; }, DIB_RGB_COLORS},
      {"zero width", [](BITMAPINFOHEADER* h) { h->biWidth = 0; }, DIB_RGB_COLORS},
      {"negative width", [](BITMAPINFOHEADER* h) { h->biWidth = -2; }, DIB_RGB_COLORS},
      {"zero height", [](BITMAPINFOHEADER* h) { h->biHeight = 0; }, DIB_RGB_COLORS},
      {"huge height", [](BITMAPINFOHEADER* h) { h->biHeight = -2000000000; }, DIB_RGB_COLORS},
      {"table too long", [](BITMAPINFOHEADER* h) { h->biClrUsed = 300; }, DIB_RGB_COLORS},
      {"unknown colour use", [](BITMAPINFOHEADER*) {}, 2},
  };
  for (const Case& c : cases) {
    Dib dib = Dib::Indexed(2, 2, {0, 0, 0, 0}, {kRed});
    c.spoil(dib.Header());
    EXPECT_EQ(SetDIBits(canvas_, bitmap_, 0, 2, dib.Bits(), dib.Info(), c.use), 0) << c.name;
    EXPECT_EQ(SetDIBitsToDevice(canvas_, 0, 0, 2, 2, 0, 0, 0, 2, dib.Bits(), dib.Info(), c.use), 0) << c.name;
    EXPECT_EQ(StretchDIBits(canvas_, 0, 0, 2, 2, 0, 0, 2, 2, dib.Bits(), dib.Info(), c.use, SRCCOPY), 0) << c.name;
  }
  Dib rgb = Dib::TrueColour(2, 2, {kRed, kRed, kRed, kRed});
  EXPECT_EQ(SetDIBits(canvas_, bitmap_, 0, 2, rgb.Bits(), rgb.Info(), DIB_PAL_COLORS), 0) << "no table to index";
  EXPECT_EQ(SetDIBits(canvas_, bitmap_, 0, 2, nullptr, rgb.Info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBits(canvas_, bitmap_, 0, 2, rgb.Bits(), nullptr, DIB_RGB_COLORS), 0);
  EXPECT_EQ(BitmapPicture(bitmap_).pixels, std::vector<Colour>(4, kGreen));
}

}  // namespace
