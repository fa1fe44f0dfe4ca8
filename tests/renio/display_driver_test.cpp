// The display driver: the surface each display gets, whole drawings checked
// pixel by pixel on every display, the area beyond the picture, the space
// key, and drawings that cannot start.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "renio/device_colour_step.h"
#include "renio/display_driver.h"
#include "renio/display_record.h"
#include "renio/packed_dib.h"
#include "renio/palette_surface.h"
#include "renio/rgb_surface.h"
#include "renio/show_picture.h"
#include "tests/renio/reference.h"
#include "tests/renio/view_window.h"
#include "tests/support/picture_builder.h"

namespace {

using platform::DisplayKind;
using renio_test::Rgb;

const Rgb kWhite{255, 255, 255};

// GoogleTest appends this string to the test name, so DisplayKindName has to give a distinct name
// of letters, digits or underscores for each kind listed below.
std::string KindName(const ::testing::TestParamInfo<DisplayKind>& info) {
  return platform::DisplayKindName(info.param);
}

// A picture with every channel running through many values, so a wrong
// offset, channel or rounding shows.
std::unique_ptr<fixtures::BuiltPicture> Gradient(int width, int height) {
  // The casts keep the low eight bits, so red and green wrap: at (36, 22) red is 252 + 66 = 318,
  // stored as 62. Multiplication binds tighter than ^, so green is (x * 13) ^ (y * 5). Blue stays
  // within 187 to 250.
  return fixtures::MakeDirectPicture(width, height, [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(x * 7 + y * 3), static_cast<std::uint8_t>(x * 13 ^ y * 5),
               static_cast<std::uint8_t>(250 - (x + y) % 64)};
  });
}

// Table entry i is (i, 255 - i, i * 3 modulo 256) and pixel (x, y) holds index (x * 11 + y * 17) %
// 256. Pixel (1, 1) therefore has index 28 and shows as (28, 227, 84).
std::unique_ptr<fixtures::BuiltPicture> Indexed(int width, int height) {
  std::vector<Rgb> table;
  for (int i = 0; i < 256; ++i)
    table.push_back(Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                        static_cast<std::uint8_t>(i * 3)});
  return fixtures::MakeIndexedPicture(width, height, 8, table,
                                      [](int x, int y) { return static_cast<unsigned>((x * 11 + y * 17) % 256); });
}

// One row of the expectations below: the functions and settings a display kind must lead to. The
// closing function has no field because it is derived from the opening one.
struct Choice {
  DisplayKind kind;
  OpenSurfaceOperation open;
  PutSpanOperation put;
  FlushRowOperation flush;
  // The two dither values are compared with the record's settings, but colourStep with the global
  // DeviceColourStep, which BuildDisplayRecord is expected to leave set.
  int ditherMode, ditherAmplitude, colourStep;
};

TEST(ChooseSurface, ByDeviceCapabilities) {
  const Choice kChoices[] = {
      {DisplayKind::TrueColor, OpenRgbSurface, PutRgbSpan, FlushRgbBand, 3, 1, 1},
      {DisplayKind::HiColor, OpenRgbSurface, PutRgbSpan, FlushRgbBand, 3, 8, 8},
      {DisplayKind::Palette256, OpenPaletteSurface, PutPaletteSpan, FlushPaletteBand, 5, 64, 0},
      {DisplayKind::Palette16, OpenRgbSurface, PutBrushSpan, FlushRgbBand, 5, 64, 0},
  };
  for (const Choice& c : kChoices) {
    // The display kind is put in place before the window and the record are made, since the record
    // is built from that window's view.
    renio_test::ResetDrawingState(c.kind);
    renio_test::ViewWindow window(7, 3);
    DisplayRecord record{};
    BuildDisplayRecord(window.view(), &record);
    const char* name = platform::DisplayKindName(c.kind);
    EXPECT_EQ(record.OpenSurface, c.open) << name;
    EXPECT_EQ(record.PutSpan, c.put) << name;
    EXPECT_EQ(record.FlushRow, c.flush) << name;
    EXPECT_EQ(record.BeginRow, BeginSurfaceRow) << name;
    // A surface must be closed by the partner of the function that opened it, so a palette surface
    // may not end up with CloseRgbSurface.
    EXPECT_EQ(record.CloseSurface, c.open == OpenPaletteSurface ? ClosePaletteSurface : CloseRgbSurface) << name;
    EXPECT_EQ(record.Settings.DitherMode, c.ditherMode) << name;
    EXPECT_EQ(record.Settings.DitherAmplitude, c.ditherAmplitude) << name;
    EXPECT_EQ(DeviceColourStep, c.colourStep) << name;
    EXPECT_EQ(record.Settings.Columns, 7) << name;
    EXPECT_EQ(record.Settings.Rows, 3) << name;
    EXPECT_EQ(record.Settings.BlockWidth, 1) << name;
  }
}

// Runs each of its tests once for every display kind in the instantiation below. SetUp resets the
// drawing state before the test body, so a test sets CurrentPicture and Scale itself afterwards.
class DriverOnEveryDisplay : public ::testing::TestWithParam<DisplayKind> {
 protected:
  void SetUp() override { renio_test::ResetDrawingState(GetParam()); }
};

// A 24-bit picture goes through the display driver on every display, at
// every scale, and the off-screen copy holds what the window shows.
TEST_P(DriverOnEveryDisplay, TrueColourPictureAtEveryScale) {
  auto picture = Gradient(37, 23);
  for (int scale = 1; scale <= 4; ++scale) {
    // Integer division drops what doesn't fill a whole block: 37 x 23 gives 18 x 11 at scale 2, 12
    // x 7 at scale 3 and 9 x 5 at scale 4. The leftover picture columns and rows are not drawn.
    const int width = 37 / scale, height = 23 / scale;
    renio_test::ViewWindow window(width, height);
    CurrentPicture = picture->get();
    Scale = scale;
    fixtures::ResetReads(picture->picture);
    ShowCurrentPicture(window.view());
    // A null CurrentDib is how these tests tell that the picture went through the driver and not
    // through a packed DIB.
    EXPECT_EQ(CurrentDib, nullptr);
    EXPECT_EQ(fixtures::Reads().outside, 0);
    // Each window pixel may read its scale x scale block just once: at scale 2 that is 18 * 11 * 4
    // = 792 reads. This has to be checked before DriverImage runs, because the reference calls the
    // picture's ReadPixel too.
    EXPECT_EQ(fixtures::Reads().count, static_cast<long>(width) * height * scale * scale);
    const std::vector<Rgb> shown = window.WindowPixels();
    // ASSERT leaves the test at the first wrong scale, so one fault isn't reported again for the
    // copy and the scales after it.
    ASSERT_EQ(shown, renio_test::DriverImage(GetParam(), picture->picture, scale, width, height, kWhite))
        << "scale " << scale;
    EXPECT_EQ(window.OffscreenPixels(), shown) << "scale " << scale;
  }
}

// Pixels beyond the picture divided by the scale (a window held wider than
// the picture) take the window's background and are never read.
TEST_P(DriverOnEveryDisplay, AreaBeyondThePictureTakesTheBackground) {
  // 5 / 2 gives 2 columns and 2 rows, so the drawing uses picture pixels 0 to 3 each way. Window
  // columns 2 to 5 and row 2 lie beyond the picture.
  auto picture = Gradient(5, 5);
  renio_test::ViewWindow window(6, 3);
  CurrentPicture = picture->get();
  Scale = 2;
  fixtures::ResetReads(picture->picture);
  ShowCurrentPicture(window.view());
  EXPECT_EQ(fixtures::Reads().outside, 0);
  // The fifth picture column and row belong to no whole block and must stay unread. As above, the
  // reads are checked before the reference image adds its own.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(fixtures::Reads().touched[y * 5 + x], x < 4 && y < 4) << "picture pixel " << x << "," << y;
  const std::vector<Rgb> shown = window.WindowPixels();
  EXPECT_EQ(shown, renio_test::DriverImage(GetParam(), picture->picture, 2, 6, 3, kWhite));
  EXPECT_EQ(window.OffscreenPixels(), shown);
}

// A space key queued before the drawing stops it after the first row; the
// rows below keep what the window held; the next drawing is complete.
TEST_P(DriverOnEveryDisplay, SpaceKeyStopsAfterTheRow) {
  auto first = Gradient(9, 6);
  // Red falls from 200 to 40 over the nine columns without wrapping, and the rows are alike.
  auto second = fixtures::MakeDirectPicture(9, 6, [](int x, int) {
    return Rgb{static_cast<std::uint8_t>(200 - x * 20), 40, 90};
  });
  renio_test::ViewWindow window(9, 6);
  Scale = 1;
  CurrentPicture = first->get();
  ShowCurrentPicture(window.view());
  // Kept as the expected content of the rows that the stopped drawing doesn't reach.
  const std::vector<Rgb> before = window.WindowPixels();

  CurrentPicture = second->get();
  // The key is posted, not sent, so it waits in the queue until the drawing itself looks for
  // messages. Sending it would handle it before the drawing had begun.
  PostMessageA(window.window(), WM_CHAR, ' ', 0);
  ShowCurrentPicture(window.view());
  EXPECT_EQ(OutputAbort, 1);
  const std::vector<Rgb> full = renio_test::DriverImage(GetParam(), second->picture, 1, 9, 6, kWhite);
  const std::vector<Rgb> stopped = window.WindowPixels();
  // The pixels are stored row by row, nine to a row, so i < 9 is the one row that was drawn from
  // the second picture.
  for (int i = 0; i < 9 * 6; ++i) EXPECT_EQ(stopped[i], i < 9 ? full[i] : before[i]) << "pixel " << i;
  EXPECT_EQ(window.OffscreenPixels(), stopped);

  // This drawing completes only if the earlier one took the key out of the queue and OutputAbort
  // is cleared again at the start or during the run.
  ShowCurrentPicture(window.view());
  EXPECT_EQ(OutputAbort, 0);
  EXPECT_EQ(window.WindowPixels(), full);
  EXPECT_EQ(window.OffscreenPixels(), full);
}

INSTANTIATE_TEST_SUITE_P(EveryDisplay, DriverOnEveryDisplay,
                         ::testing::Values(DisplayKind::TrueColor, DisplayKind::HiColor, DisplayKind::Palette256,
                                           DisplayKind::Palette16),
                         KindName);

// Without a 256-entry palette even an 8-bit picture goes through the driver.
TEST(Driver, IndexedPictureWithoutAPaletteDisplay) {
  // Palette256 is left out because it is the display with a 256-entry palette.
  for (DisplayKind kind : {DisplayKind::TrueColor, DisplayKind::HiColor, DisplayKind::Palette16}) {
    renio_test::ResetDrawingState(kind);
    auto picture = Indexed(20, 10);
    renio_test::ViewWindow window(10, 5);
    CurrentPicture = picture->get();
    Scale = 2;
    ShowCurrentPicture(window.view());
    EXPECT_EQ(CurrentDib, nullptr);
    // The reference averages the colours that ReadPixel returns, so the driver has to average
    // colours as well; averaging the indices would give unrelated table entries.
    EXPECT_EQ(window.WindowPixels(), renio_test::DriverImage(kind, picture->picture, 2, 10, 5, kWhite))
        << platform::DisplayKindName(kind);
  }
}

TEST(Driver, ZeroWidthClientOpensAndClosesWithoutRows) {
  renio_test::ResetDrawingState(DisplayKind::TrueColor);
  auto picture = Gradient(4, 4);
  renio_test::ViewWindow window(0, 4);
  // The rest means nothing unless the client area really is zero wide, hence the fatal check.
  ASSERT_EQ(window.width(), 0);
  CurrentPicture = picture->get();
  fixtures::ResetReads(picture->picture);
  // Counted after the window exists, so bitmaps belonging to the window are part of the baseline
  // and only those left by RunDisplay would show.
  const auto before = platform::testing::LiveGdiObjects();
  // Having no columns is not a failure: the result is 1, as for a complete drawing.
  EXPECT_EQ(RunDisplay(window.view()), 1);
  EXPECT_EQ(fixtures::Reads().count, 0);
  EXPECT_EQ(platform::testing::LiveGdiObjects().bitmaps, before.bitmaps);
}

TEST(Driver, NoSurfaceMeansNothingDrawnAndFailure) {
  renio_test::ResetDrawingState(DisplayKind::TrueColor);
  auto picture = Gradient(4, 4);
  renio_test::ViewWindow window(4, 4);
  CurrentPicture = picture->get();
  const std::vector<Rgb> before = window.WindowPixels();
  using platform::testing::AllocKind;
  // The record, then the surface.
  for (int nth = 1; nth <= 2; ++nth) {
    // The count starts anew for each round, so the first round fails the record and the second
    // lets the record through and fails the surface.
    platform::testing::FailAllocation(AllocKind::Local, nth);
    EXPECT_EQ(RunDisplay(window.view()), 0) << nth;
    platform::testing::StopFailingAllocations();
    EXPECT_EQ(window.WindowPixels(), before) << nth;
  }
  // With allocations working, the same view draws normally, so the two failed starts left nothing
  // that blocks a later one.
  EXPECT_EQ(RunDisplay(window.view()), 1);
  EXPECT_NE(window.WindowPixels(), before);
}

// The information window hears of the new picture before it is drawn, and
// the cursor is the one from before once the drawing is done.
TEST(Driver, RefreshesTheInformationWindowAndRestoresTheCursor) {
  renio_test::ResetDrawingState(DisplayKind::TrueColor);
  // The window procedure is a plain function pointer, so its lambda can't capture; a static can be
  // used without capturing. It is zeroed separately because a static keeps its value when the test
  // is repeated in one process.
  static int refreshes = 0;
  refreshes = 0;
  WNDCLASSA infoClass = {};
  infoClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == RefreshMessage) ++refreshes;
    return DefWindowProcA(window, message, wParam, lParam);
  };
  infoClass.lpszClassName = "RenioInfoWindow";
  RegisterClassA(&infoClass);
  auto picture = Gradient(3, 3);
  renio_test::ViewWindow window(3, 3);
  InfoWindow = CreateWindowExA(0, "RenioInfoWindow", "Image Information", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(InfoWindow, nullptr);
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  SetCursor(arrow);
  CurrentPicture = picture->get();
  ShowCurrentPicture(window.view());
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(GetCursor(), arrow);
  // Nothing to draw: nothing is sent.
  CurrentPicture = nullptr;
  ShowCurrentPicture(window.view());
  EXPECT_EQ(refreshes, 1);
  // The window goes before its class, since a class with a live window can't be unregistered.
  // InfoWindow is cleared so that later drawings don't send to a destroyed window.
  DestroyWindow(InfoWindow);
  InfoWindow = nullptr;
  UnregisterClassA("RenioInfoWindow", nullptr);
}

// A drawing asked for while one runs (a show step handled between rows)
// stops the running one after its row and then draws the picture afresh.
TEST(Driver, ShowDuringADrawingDrawsAgainAfterIt) {
  // Scale is not set here while the expected image uses 1, so the test depends on the reset
  // leaving Scale at 1.
  renio_test::ResetDrawingState(DisplayKind::Palette256);
  auto first = Gradient(8, 6);
  auto second = fixtures::MakeDirectPicture(8, 6, [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 40), 200};
  });
  renio_test::ViewWindow window(8, 6);
  constexpr UINT kShowAgain = WM_USER + 328;
  int drawings = 0;
  // Runs inside the window's message handling while the outer ShowCurrentPicture is still on the
  // stack, so the inner call meets a drawing in progress. False leaves other messages to their
  // usual handling.
  window.onMessage = [&](UINT message, WPARAM, LPARAM) {
    if (message != kShowAgain) return false;
    ++drawings;
    CurrentPicture = second->get();
    ShowCurrentPicture(window.view());
    return true;
  };
  CurrentPicture = first->get();
  PostMessageA(window.window(), kShowAgain, 0, 0);
  // Taken before the drawing so that the last check shows that neither the stopped drawing nor its
  // replacement leaves an extra palette alive.
  const int palettesBefore = platform::testing::LiveGdiObjects().palettes;
  ShowCurrentPicture(window.view());
  EXPECT_EQ(drawings, 1);
  EXPECT_EQ(window.WindowPixels(),
            renio_test::DriverImage(DisplayKind::Palette256, second->picture, 1, 8, 6, kWhite));
  EXPECT_EQ(window.OffscreenPixels(), window.WindowPixels());
  EXPECT_EQ(platform::testing::LiveGdiObjects().palettes, palettesBefore);
}

}  // namespace
