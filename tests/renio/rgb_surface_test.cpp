// The true-colour surface: the band's byte layout, blocks, the random
// brightness offset, brushes on a 16-colour display, and failures while opening.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/testing.h"
#include "renio/device_colour_step.h"
#include "renio/display_record.h"
#include "renio/rgb_surface.h"
#include "tests/renio/reference.h"
#include "tests/renio/view_window.h"

namespace {

using platform::DisplayKind;
using renio_test::Rgb;

DisplayRecord Record(int width, int blockWidth = 1, int blockHeight = 1, int mode = 3, int amplitude = 1) {
  DisplayRecord record{};
  record.Settings.DitherMode = static_cast<std::uint8_t>(mode);
  record.Settings.DitherAmplitude = static_cast<std::uint8_t>(amplitude);
  record.Settings.DestRight = static_cast<std::int16_t>(width);
  record.Settings.BlockWidth = static_cast<std::int16_t>(blockWidth);
  record.Settings.BlockHeight = static_cast<std::int16_t>(blockHeight);
  return record;
}

class RgbSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { renio_test::ResetDrawingState(DisplayKind::TrueColor); }
};

TEST_F(RgbSurfaceTest, OneBlockIsThreeBytesBlueGreenRed) {
  renio_test::ViewWindow window(101, 1);
  DisplayRecord record = Record(101);
  auto* s = static_cast<RgbSurface*>(OpenRgbSurface(window.view(), &record));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->BandWidth, 101);
  EXPECT_EQ(s->Stride, 104);
  const BITMAPINFOHEADER& h = s->BandInfo->bmiHeader;
  EXPECT_EQ((std::vector<long>{h.biSize, h.biWidth, h.biHeight, h.biPlanes, h.biBitCount, h.biCompression,
                               h.biSizeImage, h.biClrUsed}),
            (std::vector<long>{40, 104, 1, 1, 24, 0, 0, 0}));
  const std::uint8_t colour[4] = {10, 20, 30, 99};
  PutRgbSpan(s, 5, 0, 5, colour);
  for (int i = 0; i < 104 * 3; ++i) {
    const int expected = i == 15 ? 30 : i == 16 ? 20 : i == 17 ? 10 : 0;
    EXPECT_EQ(s->Pixels[i], expected) << "byte " << i;
  }
  FlushRgbBand(s, 0);
  CloseRgbSurface(s);
  const std::vector<Rgb> shown = window.WindowPixels();
  EXPECT_EQ(shown[5], (Rgb{10, 20, 30}));
  EXPECT_EQ(shown[4], (Rgb{0, 0, 0}));  // flushed as allocated
  EXPECT_EQ(shown, window.OffscreenPixels());
}

TEST_F(RgbSurfaceTest, BlocksCoverTheirPixelsOfEveryBandRow) {
  renio_test::ViewWindow window(12, 2);
  DisplayRecord record = Record(12, 3, 2);
  auto* s = static_cast<RgbSurface*>(OpenRgbSurface(window.view(), &record));
  ASSERT_NE(s, nullptr);
  const std::uint8_t colour[4] = {1, 2, 3, 0};
  PutRgbSpan(s, 2, 0, 2, colour);
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 12; ++x) {
      const std::uint8_t* p = s->Pixels + (row * s->Stride + x) * 3;
      const bool inBlock = x >= 6 && x <= 8;
      EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), inBlock ? (std::vector<int>{3, 2, 1}) : (std::vector<int>{0, 0, 0}))
          << x << "," << row;
    }
  CloseRgbSurface(s);
}

TEST_F(RgbSurfaceTest, NoiseAddsOneOffsetPerBlock) {
  renio_test::ViewWindow window(8, 1);
  DeviceColourStep = 8;
  DisplayRecord record = Record(8, 4, 1, 3, 255);  // 255 x 8 / 255 = 8
  auto* s = static_cast<RgbSurface*>(OpenRgbSurface(window.view(), &record));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->NoiseAmplitude, 8);
  std::set<int> offsets;
  const std::uint8_t colour[4] = {250, 100, 0, 0};
  for (int round = 0; round < 64; ++round) {
    PutRgbSpan(s, 0, 0, 1, colour);
    for (int block = 0; block < 2; ++block) {
      const std::uint8_t* first = s->Pixels + block * 4 * 3;
      const int r = first[0];  // blue 0 + r
      ASSERT_LT(r, 8);
      offsets.insert(r);
      for (int x = 0; x < 4; ++x) {
        const std::uint8_t* p = first + x * 3;
        EXPECT_EQ((std::vector<int>{p[2], p[1], p[0]}), (std::vector<int>{std::min(250 + r, 255), 100 + r, r}));
      }
    }
  }
  EXPECT_GT(offsets.size(), 4u);
  CloseRgbSurface(s);
}

TEST_F(RgbSurfaceTest, NoNoiseWithTheDriversValues) {
  renio_test::ViewWindow window(4, 1);
  struct Case {
    int step, amplitude;
  };
  for (Case c : {Case{1, 1}, Case{8, 8}, Case{0, 64}}) {
    DeviceColourStep = c.step;
    DisplayRecord record = Record(4, 1, 1, 3, c.amplitude);
    auto* s = static_cast<RgbSurface*>(OpenRgbSurface(window.view(), &record));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->NoiseAmplitude, 0) << c.step << " " << c.amplitude;
    CloseRgbSurface(s);
  }
}

// On a 16-colour display each block is painted with a brush, and the flush
// must copy the band as painted.
TEST(BrushSurface, PaintedBandReachesWindowAndOffscreen) {
  renio_test::ResetDrawingState(DisplayKind::Palette16);
  renio_test::ViewWindow window(4, 2);
  DisplayRecord record = Record(4, 1, 1, 5, 64);
  auto* s = static_cast<RgbSurface*>(OpenRgbSurface(window.view(), &record));
  ASSERT_NE(s, nullptr);
  const Rgb kColours[4] = {{255, 0, 0}, {0, 0, 255}, {120, 120, 120}, {250, 250, 10}};
  for (int x = 0; x < 4; ++x) {
    const std::uint8_t c[4] = {kColours[x].r, kColours[x].g, kColours[x].b, 0};
    PutBrushSpan(s, x, 1, x, c);
  }
  for (int i = 0; i < 4 * 3; ++i) EXPECT_EQ(s->Pixels[i], 0) << "the brush leaves the pixel buffer alone";
  FlushRgbBand(s, 1);
  CloseRgbSurface(s);
  const std::vector<Rgb> shown = window.WindowPixels();
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(shown[4 + x], renio_test::BrushColour(kColours[x])) << x;
    EXPECT_EQ(shown[x], (Rgb{255, 255, 255})) << "row 0 untouched";
  }
  EXPECT_EQ(window.OffscreenPixels(), shown);
  EXPECT_EQ(platform::testing::LiveGdiObjects().brushes, 0);
}

TEST_F(RgbSurfaceTest, FailedOpenLeavesNothing) {
  renio_test::ViewWindow window(5, 1);
  DisplayRecord record = Record(5);
  using platform::testing::AllocKind;
  const int localBefore = platform::testing::LiveBlocks(AllocKind::Local);
  const auto gdiBefore = platform::testing::LiveGdiObjects();
  for (int nth = 1; nth <= 3; ++nth) {
    platform::testing::FailAllocation(AllocKind::Local, nth);
    void* s = OpenRgbSurface(window.view(), &record);
    platform::testing::StopFailingAllocations();
    EXPECT_EQ(s, nullptr) << "allocation " << nth;
    if (s != nullptr) CloseRgbSurface(s);
    EXPECT_EQ(platform::testing::LiveBlocks(AllocKind::Local), localBefore) << nth;
  }
  for (int nth = 1; nth <= 2; ++nth) {
    platform::testing::FailGdiCreation(nth);
    void* s = OpenRgbSurface(window.view(), &record);
    platform::testing::FailGdiCreation(0);
    EXPECT_EQ(s, nullptr) << "GDI creation " << nth;
    if (s != nullptr) CloseRgbSurface(s);
  }
  const auto gdiAfter = platform::testing::LiveGdiObjects();
  EXPECT_EQ(gdiAfter.deviceContexts, gdiBefore.deviceContexts);
  EXPECT_EQ(gdiAfter.bitmaps, gdiBefore.bitmaps);
  EXPECT_EQ(platform::testing::LiveBlocks(AllocKind::Local), localBefore);
}

}  // namespace
