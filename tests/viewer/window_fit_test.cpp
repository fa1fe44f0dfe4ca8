// The window sized to the picture divided by the scale, the picture drawn
// pixel-exact into it, and the off-screen copy that repaints it.
#include "platform/backend.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "tests/support/bmp_builder.h"
#include "tests/viewer/window_fixture.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/state.h"

namespace viewer_tests {
namespace {

class WindowFitTest : public WindowTest {
 protected:
  static int MinimumClientWidth() { return GetSystemMetrics(SM_CXMIN) - 2 * GetSystemMetrics(SM_CXBORDER); }
};

TEST_F(WindowFitTest, TheClientAreaIsThePictureDividedByTheScaleTruncated) {
  struct Case {
    int width, height, scale, clientWidth, clientHeight;
  };
  const Case cases[] = {
      {1000, 800, 1, 1000, 800}, {1000, 800, 2, 500, 400}, {1000, 800, 3, 333, 266}, {1000, 800, 4, 250, 200},
      {403, 301, 2, 201, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " / " << c.scale);
    std::string picture = WritePicture(Option("p", c.scale) + ".bmp", c.width, c.height);
    if (State.MainWindow == nullptr) {
      platform::testing::SetScreenSize(1600, 1200);  // room for the largest
      ASSERT_NE(Start(), nullptr);
    }
    Scale = c.scale;
    platform::testing::AnswerFileDialog({picture});
    ASSERT_TRUE(Choose(CmdOpen));
    int width = 0, height = 0;
    ClientSize(&width, &height);
    EXPECT_EQ(width, c.clientWidth);
    EXPECT_EQ(height, c.clientHeight);
    EXPECT_EQ(State.Settings.ClientWidth, c.clientWidth);
    EXPECT_EQ(State.Settings.Display.Rows, c.clientHeight);
  }
}

// A picture larger than the screen: the window stops at the work area, the
// client shows the top-left part of the picture, pixel for pixel at the
// scale, and the off-screen copy is only as large as the client. Both the
// row drawing and the palette display's bitmap path.
TEST_F(WindowFitTest, AWindowNeverGrowsPastTheWorkAreaAndShowsThePictureFromItsTopLeft) {
  struct Case {
    const char* what;
    platform::DisplayKind display;
    int scale;
  };
  const Case cases[] = {
      {"row drawing", platform::DisplayKind::TrueColor, 1},
      {"row drawing at half size", platform::DisplayKind::TrueColor, 2},
      {"palette bitmap", platform::DisplayKind::Palette256, 1},
      {"palette bitmap at half size", platform::DisplayKind::Palette256, 2},
  };
  constexpr int kWidth = 2400, kHeight = 1600;
  // Colour index (x / 8 + y / 8) % 64: a pattern whose place shows in every pixel.
  auto index = [](int x, int y) { return static_cast<unsigned>((x / 8 + 3 * (y / 8)) % 64); };
  fixtures::BmpFile bmp;
  bmp.width = kWidth;
  bmp.height = kHeight;
  bmp.bitCount = 8;
  for (int i = 0; i < 256; ++i)
    bmp.palette.push_back({static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(255 - i * 4),
                           static_cast<std::uint8_t>(i % 2 * 255)});
  std::vector<std::vector<unsigned>> rows(kHeight, std::vector<unsigned>(kWidth));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) rows[y][x] = index(x, y);
  bmp.pixels = fixtures::BmpIndexedPixels(8, kWidth, rows);
  std::string picture = WriteBytes("large.bmp", bmp.Build());
  auto colour = [&](int x, int y) {
    const fixtures::Rgb& c = bmp.palette[index(x, y)];
    return (unsigned{c.r} << 16) | (unsigned{c.g} << 8) | c.b;
  };
  const RECT area{40, 30, 1000, 700};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SetDisplayKind(c.display);
    platform::testing::SetWorkArea(area);
    ASSERT_NE(Start({Option("-", c.scale), picture}), nullptr);
    RECT frame{};
    GetWindowRect(State.MainWindow, &frame);
    EXPECT_GE(frame.left, area.left);
    EXPECT_GE(frame.top, area.top);
    EXPECT_LE(frame.right, area.right);
    EXPECT_LE(frame.bottom, area.bottom);
    int width = 0, height = 0;
    ClientSize(&width, &height);
    EXPECT_LT(width, kWidth / c.scale);
    EXPECT_LT(height, kHeight / c.scale);
    EXPECT_EQ(State.Settings.ClientWidth, width);
    EXPECT_EQ(State.Settings.ClientHeight, height);
    BITMAP offscreen{};
    ASSERT_NE(GetObjectA(State.View.OffscreenBitmap, sizeof offscreen, &offscreen), 0);
    EXPECT_EQ(offscreen.bmWidth, width);
    EXPECT_EQ(offscreen.bmHeight, height);
    if (c.scale == 1) {
      for (POINT p : {POINT{0, 0}, POINT{17, 9}, POINT{width - 1, 0}, POINT{0, height - 1}, POINT{width - 1, height - 1}})
        EXPECT_EQ(Pixel(p.x, p.y), colour(p.x, p.y)) << p.x << "," << p.y;
    } else {
      // Whole 8-pixel blocks of one colour: every reduction of a block keeps it.
      for (POINT p : {POINT{0, 0}, POINT{width - 1 - (width - 1) % 4, height - 1 - (height - 1) % 4}})
        EXPECT_EQ(Pixel(p.x, p.y), colour(2 * p.x, 2 * p.y)) << p.x << "," << p.y;
    }
    StartOver();
  }
  platform::SetDisplayKind(platform::DisplayKind::TrueColor);
}

// When the off-screen copy of a new client size cannot be made, the drawing
// says so instead of leaving the window blank without a word.
TEST_F(WindowFitTest, ABitmapThatCannotBeMadeIsReported) {
  std::string small = WritePicture("small.bmp", 200, 100, {0, 0, 255});
  std::string other = WritePicture("other.bmp", 300, 150, {255, 0, 0});
  ASSERT_NE(Start({small}), nullptr);
  EXPECT_THAT(BoxTexts(), ::testing::IsEmpty());
  // The next size change makes a memory DC, then the bitmap: the bitmap fails.
  platform::testing::FailGdiCreation(2);
  platform::testing::AnswerFileDialog({other});
  ASSERT_TRUE(Choose(CmdOpen));
  platform::testing::FailGdiCreation(0);
  EXPECT_EQ(State.View.OffscreenDC, nullptr);
  ASSERT_THAT(BoxTexts(), ::testing::ElementsAre("Cannot allocate bitmap"));
  EXPECT_EQ(platform::testing::MessageBoxes()[0].caption, "Vistrel");
  EXPECT_EQ(platform::testing::MessageBoxes()[0].owner, State.MainWindow);
  // A later size change makes the copy again, and nothing more is said.
  std::string third = WritePicture("third.bmp", 250, 120, {0, 255, 0});
  platform::testing::AnswerFileDialog({third});
  ASSERT_TRUE(Choose(CmdOpen));
  EXPECT_NE(State.View.OffscreenDC, nullptr);
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(Pixel(249, 119), 0x00FF00u);
}

TEST_F(WindowFitTest, AHundredByEightyPictureAtScalesTwoAndThree) {
  std::string picture = WritePicture("p.bmp", 100, 80);
  for (int scale : {2, 3}) {
    SCOPED_TRACE(scale);
    if (State.MainWindow == nullptr) {
      ASSERT_NE(Start({Option("-", scale), picture}), nullptr);
    }
    Scale = scale;
    Command(CmdRun);
    EXPECT_EQ(State.LastFittedWidth, scale == 2 ? 50 : 33);
    EXPECT_EQ(State.LastFittedHeight, scale == 2 ? 40 : 26);
    int width = 0, height = 0;
    ClientSize(&width, &height);
    EXPECT_EQ(height, scale == 2 ? 40 : 26);
    EXPECT_EQ(width, std::max(State.LastFittedWidth, MinimumClientWidth()));  // the window is held at its minimum
  }
}

TEST_F(WindowFitTest, AVeryNarrowPictureIsHeldAtTheMinimumWidthAndDrawnAtItsLeft) {
  std::string picture = WritePicture("narrow.bmp", 3, 20, {12, 34, 56});
  ASSERT_NE(Start({picture}), nullptr);
  RECT frame{};
  GetWindowRect(State.MainWindow, &frame);
  EXPECT_EQ(frame.right - frame.left, GetSystemMetrics(SM_CXMIN));
  int width = 0, height = 0;
  ClientSize(&width, &height);
  EXPECT_GT(width, 3);
  EXPECT_EQ(height, 20);
  for (int y : {0, 19})
    for (int x : {0, 2}) EXPECT_EQ(Pixel(x, y), 0x0C2238u) << x << "," << y;
  EXPECT_NE(Pixel(width - 1, 10), 0x0C2238u);  // beyond the picture
}

TEST_F(WindowFitTest, APictureIsDrawnPixelExactAndRepaintedFromTheOffscreenCopy) {
  const int w = 7, h = 5;
  std::vector<std::vector<fixtures::Rgb>> rows(h, std::vector<fixtures::Rgb>(w));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rows[y][x] = {static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 50), static_cast<std::uint8_t>(x * y)};
  fixtures::BmpFile bmp;
  bmp.width = w;
  bmp.height = h;
  bmp.pixels = fixtures::BmpDirectPixels(24, w, rows);
  std::string picture = WriteBytes("exact.bmp", bmp.Build());
  ASSERT_NE(Start({picture}), nullptr);
  auto check = [&] {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        unsigned expected = (unsigned{rows[y][x].r} << 16) | (unsigned{rows[y][x].g} << 8) | rows[y][x].b;
        ASSERT_EQ(Pixel(x, y), expected) << x << "," << y;
      }
  };
  check();
  // Paint something else over it; a repaint brings the picture back.
  HDC dc = GetDC(State.MainWindow);
  RECT all{0, 0, 200, 200};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(State.MainWindow, dc);
  EXPECT_EQ(Pixel(0, 0), 0u);
  InvalidateRect(State.MainWindow, nullptr, FALSE);
  Settle();
  check();
}

TEST_F(WindowFitTest, APictureOfTheSameReducedSizeIsNotFittedAgain) {
  std::string a = WritePicture("a.bmp", 300, 200);
  std::string b = WritePicture("b.bmp", 300, 200);
  ASSERT_NE(Start({a}), nullptr);
  RECT frame{};
  GetWindowRect(State.MainWindow, &frame);
  SetWindowPos(State.MainWindow, nullptr, frame.left, frame.top, 400, 300, SWP_NOZORDER);
  Settle();
  // A size change remakes the off-screen copy, white.
  InvalidateRect(State.MainWindow, nullptr, FALSE);
  Settle();
  EXPECT_EQ(Pixel(10, 10), 0xFFFFFFu);
  platform::testing::AnswerFileDialog({b});
  ASSERT_TRUE(Choose(CmdOpen));
  GetWindowRect(State.MainWindow, &frame);
  EXPECT_EQ(frame.right - frame.left, 400);
  EXPECT_EQ(frame.bottom - frame.top, 300);
}

// On a 256-colour palette display an 8-bit picture is drawn with its own
// palette; when another program has changed the system palette, coming to
// the foreground realises it again and repaints.
TEST_F(WindowFitTest, ComingToTheForegroundRealisesThePaletteAgain) {
  platform::SetDisplayKind(platform::DisplayKind::Palette256);
  fixtures::BmpFile bmp;
  bmp.width = 120;  // wider than the narrowest window, so nothing is stretched
  bmp.height = 2;
  bmp.bitCount = 8;
  for (int i = 0; i < 256; ++i)
    bmp.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2)});
  std::vector<unsigned> row(120);
  for (unsigned x = 0; x < 120; ++x) row[x] = 10 * x % 256;
  bmp.pixels = fixtures::BmpIndexedPixels(8, 120, {row, row});
  std::string picture = WriteBytes("indexed.bmp", bmp.Build());
  ASSERT_NE(Start({picture}), nullptr);
  EXPECT_EQ(PaletteDevice, 1);
  EXPECT_EQ(Pixel(2, 0), 0x14EB0Au);  // colour 20 of its own table

  WNDCLASSA other{};
  other.lpfnWndProc = DefWindowProcA;
  other.lpszClassName = "OtherProgram";
  ASSERT_NE(RegisterClassA(&other), 0);
  HWND intruder = CreateWindowExA(0, "OtherProgram", "other", WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(intruder, SW_SHOW);
  platform::testing::ActivateByUser(intruder);
  Settle();
  std::vector<std::uint8_t> grey(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* description = reinterpret_cast<LOGPALETTE*>(grey.data());
  description->palVersion = 0x300;
  description->palNumEntries = 256;
  for (int i = 0; i < 256; ++i)
    description->palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  HPALETTE greys = CreatePalette(description);
  HDC dc = GetDC(intruder);
  HPALETTE previous = SelectPalette(dc, greys, FALSE);
  RealizePalette(dc);
  Settle();
  EXPECT_NE(Pixel(2, 0), 0x14EB0Au);  // the other palette shows through

  platform::testing::ActivateByUser(State.MainWindow);
  Settle();
  EXPECT_EQ(Pixel(2, 0), 0x14EB0Au);
  EXPECT_EQ(SendMessageA(State.MainWindow, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(State.MainWindow), 0), 0);

  SelectPalette(dc, previous, FALSE);
  ReleaseDC(intruder, dc);
  DeleteObject(greys);
  DestroyWindow(intruder);
  UnregisterClassA("OtherProgram", nullptr);
}

}  // namespace
}  // namespace viewer_tests
