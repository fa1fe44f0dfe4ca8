#include "tests/platform/gdi_test_support.h"

namespace {

using namespace gdi_test;
using platform::DisplayKind;

class StretchTest : public GdiTest {
 protected:
  // A width x height DIB whose pixel (x, y) has primary (x + 3y) % 8, so the
  // colour tells which source pixel a destination pixel came from.
  static int ColourIndex(int x, int y) { return (x + 3 * y) % 8; }
  static Dib Source(int width, int height, bool trueColour) {
    std::vector<int> indices;
    std::vector<Colour> colours;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        indices.push_back(ColourIndex(x, y));
        colours.push_back(kPrimaries[ColourIndex(x, y)]);
      }
    return trueColour ? Dib::TrueColour(width, height, colours) : Dib::Indexed(width, height, indices, kPrimaries);
  }
};

struct StretchCase {
  int sourceWidth, sourceHeight, destWidth, destHeight;
};

// Destination pixel d takes source pixel floor(d * source / dest) in both
// directions: whole rows and columns are dropped or repeated.
TEST_F(StretchTest, ColourOnColourDropsAndRepeatsWholeRowsAndColumns) {
  const StretchCase cases[] = {
      {12, 12, 6, 6},  {12, 12, 4, 4}, {12, 12, 3, 3},  {5, 5, 2, 2},   {7, 5, 3, 2},
      {12, 12, 24, 24}, {4, 3, 12, 9}, {3, 2, 7, 5},    {101, 3, 300, 3}, {12, 12, 12, 12},
  };
  for (DisplayKind kind : kAllKinds) {
    for (bool trueColour : {false, true}) {
      for (const StretchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << platform::DisplayKindName(kind) << (trueColour ? " 24-bit " : " 8-bit ")
                                        << c.sourceWidth << "x" << c.sourceHeight << " to " << c.destWidth << "x"
                                        << c.destHeight);
        UseDisplay(kind);
        HBITMAP bitmap;
        HDC dc = MemoryCanvas(c.destWidth, c.destHeight, &bitmap);
        EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
        Dib dib = Source(c.sourceWidth, c.sourceHeight, trueColour);
        EXPECT_EQ(StretchDIBits(dc, 0, 0, c.destWidth, c.destHeight, 0, 0, c.sourceWidth, c.sourceHeight, dib.Bits(),
                                dib.Info(), DIB_RGB_COLORS, SRCCOPY),
                  c.sourceHeight);
        Picture shown = BitmapPicture(bitmap);
        int wrong = 0;
        for (int y = 0; y < c.destHeight; ++y)
          for (int x = 0; x < c.destWidth; ++x) {
            Colour expected = kPrimaries[ColourIndex(x * c.sourceWidth / c.destWidth, y * c.sourceHeight / c.destHeight)];
            if (shown.At(x, y) != expected && wrong++ < 3) ADD_FAILURE() << "at " << x << "," << y;
          }
        EXPECT_EQ(wrong, 0);
        DeleteDC(dc);
        DeleteObject(bitmap);
      }
    }
  }
}

TEST_F(StretchTest, SourceRectanglesAndMirroring) {
  Dib dib = Source(6, 4, false);
  struct Case {
    const char* name;
    int xd, yd, wd, hd, xs, ys, ws, hs;
    // Source (x, y), rows from the top, for destination (0,0), (1,0), (0,1) of a 2 x 2 result.
    std::vector<std::pair<int, int>> from;
  } cases[] = {
      {"bottom-left origin", 0, 0, 2, 2, 1, 0, 2, 2, {{1, 2}, {2, 2}, {1, 3}}},
      {"origin one row up", 0, 0, 2, 2, 1, 1, 2, 2, {{1, 1}, {2, 1}, {1, 2}}},
      {"mirrored across", 1, 0, -2, 2, 1, 0, 2, 2, {{2, 2}, {1, 2}, {2, 3}}},
      {"mirrored down", 0, 1, 2, -2, 1, 0, 2, 2, {{1, 3}, {2, 3}, {1, 2}}},
      {"both signs negative draw upright", 1, 0, -2, 2, 2, 0, -2, 2, {{1, 2}, {2, 2}, {1, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HBITMAP bitmap;
    HDC dc = MemoryCanvas(2, 2, &bitmap);
    SetStretchBltMode(dc, COLORONCOLOR);
    EXPECT_NE(StretchDIBits(dc, c.xd, c.yd, c.wd, c.hd, c.xs, c.ys, c.ws, c.hs, dib.Bits(), dib.Info(),
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    Picture shown = BitmapPicture(bitmap);
    EXPECT_EQ(shown.At(0, 0), kPrimaries[ColourIndex(c.from[0].first, c.from[0].second)]);
    EXPECT_EQ(shown.At(1, 0), kPrimaries[ColourIndex(c.from[1].first, c.from[1].second)]);
    EXPECT_EQ(shown.At(0, 1), kPrimaries[ColourIndex(c.from[2].first, c.from[2].second)]);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

TEST_F(StretchTest, ClippedAtTheSurfaceAndAtTheDib) {
  const Colour g{128, 128, 128};
  Dib dib = Source(4, 4, false);
  HBITMAP bitmap;
  HDC dc = MemoryCanvas(4, 4, &bitmap);
  HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  RECT all{0, 0, 4, 4};
  FillRect(dc, &all, grey);
  SetStretchBltMode(dc, COLORONCOLOR);
  // Twice the size from (-2, -2), so the canvas starts at rectangle pixel 1.
  // The rectangle starts at column 2 and 4 rows below the DIB's bottom (it is
  // 6 high, so its top is DIB row 2 from the top): its right and lower part
  // lies outside the DIB and leaves the canvas as it was.
  EXPECT_EQ(StretchDIBits(dc, -2, -2, 12, 12, 2, -4, 6, 6, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 6);
  Picture shown = BitmapPicture(bitmap);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      int sx = 2 + (x + 2) / 2, sy = 2 + (y + 2) / 2;
      Colour expected = sx < 4 && sy < 4 ? kPrimaries[ColourIndex(sx, sy)] : g;
      EXPECT_EQ(shown.At(x, y), expected) << x << "," << y;
    }
  DeleteObject(grey);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST_F(StretchTest, OtherModesCombineTheDroppedPixels) {
  // One row of two pixels squeezed into one.
  const Colour a{0xF0, 0x0F, 0x33}, b{0x3C, 0xFF, 0x11};
  Dib dib = Dib::TrueColour(2, 1, {a, b});
  struct Case {
    int mode;
    Colour expected;
  } cases[] = {
      {COLORONCOLOR, a},
      {BLACKONWHITE, {0x30, 0x0F, 0x11}},
      {WHITEONBLACK, {0xFC, 0xFF, 0x33}},
      {HALFTONE, {(0xF0 + 0x3C) / 2, (0x0F + 0xFF) / 2, (0x33 + 0x11) / 2}},
  };
  for (const Case& c : cases) {
    HBITMAP bitmap;
    HDC dc = MemoryCanvas(1, 1, &bitmap);
    SetStretchBltMode(dc, c.mode);
    EXPECT_EQ(GetStretchBltMode(dc), c.mode);
    StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 2, 1, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(BitmapPicture(bitmap).At(0, 0), c.expected) << "mode " << c.mode;
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

TEST_F(StretchTest, BadArgumentsAreRefused) {
  Dib dib = Source(2, 2, false);
  HBITMAP bitmap;
  HDC dc = MemoryCanvas(2, 2, &bitmap);
  EXPECT_EQ(SetStretchBltMode(dc, 0), 0);
  EXPECT_EQ(SetStretchBltMode(dc, 5), 0);
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 0, 2, 0, 0, 2, 2, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 0, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, dib.Bits(), dib.Info(), DIB_RGB_COLORS, 0x00EE0086), 0);
  EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 2, 2, 0, 0, 2, 2, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

}  // namespace
