/*
 * Switches the display from kind to kind and checks the figures that GetDeviceCaps gives for it,
 * on a memory DC and on the screen DC alike. UseDisplay comes before any DC or bitmap is created,
 * so that these belong to the kind under test. The last test ties the same depths to the bitmaps
 * made for a DC, and the one before it covers dead handles and unknown indices.
 */
#include "platform/user.h"
#include "tests/platform/gdi_test_support.h"

namespace {

using namespace gdi_test;
using platform::DisplayKind;

class DeviceCapsTest : public GdiTest {};

// Expected figures for one display kind. numColors is -1 above 8 bits per pixel, where there is no
// colour table to count; Palette256 gives 20, the static colours, and not its 256 entries.
struct CapsCase {
  DisplayKind kind;
  bool palette;
  int sizePalette;
  int numBrushes;
  int bitsPixel;
  int numColors;
};

TEST_F(DeviceCapsTest, EachDisplayKindReportsItsOwnCapabilities) {
  const CapsCase cases[] = {
      {DisplayKind::TrueColor, false, 0, -1, 24, -1},
      {DisplayKind::HiColor, false, 0, 65536, 16, -1},
      {DisplayKind::Palette256, true, 256, 256, 8, 20},
      {DisplayKind::Palette16, true, 16, 16, 4, 16},
  };
  for (const CapsCase& c : cases) {
    UseDisplay(c.kind);
    HDC memory = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    for (HDC dc : {memory, screen}) {
      SCOPED_TRACE(platform::DisplayKindName(c.kind));
      EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, c.palette);
      EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHDIB, 0);
      EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), c.sizePalette);
      EXPECT_EQ(GetDeviceCaps(dc, NUMBRUSHES), c.numBrushes);
      EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.bitsPixel);
      EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
      EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), c.numColors);
    }
    // Screen size agrees with the system metrics.
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_TRUE(DeleteDC(memory));
  }
}

TEST_F(DeviceCapsTest, UnknownDcOrIndexGivesZero) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, 9999), 0);
  DeleteDC(dc);
  // dc still holds the old handle value, so the depth it gave while alive must not come back
  // through it.
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0);  // deleted
  EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 0);
}

TEST_F(DeviceCapsTest, CompatibleBitmapsTakeTheDisplayFormat) {
  const std::pair<DisplayKind, int> cases[] = {
      {DisplayKind::TrueColor, 24}, {DisplayKind::HiColor, 16}, {DisplayKind::Palette256, 8}, {DisplayKind::Palette16, 4}};
  for (auto [kind, bits] : cases) {
    UseDisplay(kind);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 7, 3);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, bits) << platform::DisplayKindName(kind);
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 3);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
}

}  // namespace
