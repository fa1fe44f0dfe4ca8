// The window palette: its slots, flags and trace texts, and what it does
// when it cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/testing.h"
#include "renio/colour_code.h"
#include "renio/palette_slot_order.h"
#include "renio/palette_state.h"
#include "renio/window_palette.h"
#include "tests/renio/traces.h"
#include "tests/renio/view_window.h"

namespace {

using platform::DisplayKind;
using renio_test::Rgb;

using renio_test::Traces;

std::vector<PALETTEENTRY> Entries(HPALETTE palette) {
  std::vector<PALETTEENTRY> entries(256);
  entries.resize(GetPaletteEntries(palette, 0, 256, entries.data()));
  return entries;
}

TEST(ColourCode, LevelsOfEachChannel) {
  EXPECT_EQ(CodeRed(0xE0), 255);
  EXPECT_EQ(CodeRed(0x60), 109);
  EXPECT_EQ(CodeGreen(0x1C), 255);
  EXPECT_EQ(CodeGreen(0x08), 72);
  EXPECT_EQ(CodeBlue(0x02), 170);
  EXPECT_EQ(ColourCode(255, 255, 255), 0xFF);
  EXPECT_EQ(ColourCode(182, 0, 0), 0xA0);
  // Every code colour is different and falls back into its own cell.
  std::vector<bool> seen(1 << 24);
  for (int code = 0; code < 256; ++code) {
    auto c = static_cast<std::uint8_t>(code);
    int key = (CodeRed(c) << 16) | (CodeGreen(c) << 8) | CodeBlue(c);
    EXPECT_FALSE(seen[key]) << code;
    seen[key] = true;
    EXPECT_EQ(ColourCode(CodeRed(c), CodeGreen(c), CodeBlue(c)), code);
  }
}

class WindowPaletteTest : public ::testing::TestWithParam<DisplayKind> {
 protected:
  void SetUp() override { renio_test::ResetDrawingState(GetParam()); }
};

// Made on every kind of display, so every kind holds the same slots.
TEST_P(WindowPaletteTest, SlotsAndFlags) {
  Traces traces;
  renio_test::ViewWindow window(8, 8);
  ASSERT_NE(WindowPaletteState->Palette, nullptr);
  std::vector<PALETTEENTRY> entries = Entries(WindowPaletteState->Palette);
  ASSERT_EQ(entries.size(), 256u);
  struct Slot {
    int slot;
    Rgb colour;
  };
  const Slot kSlots[] = {{0, {0, 0, 0}},      {1, {182, 0, 0}},      {9, {145, 182, 255}}, {10, {0, 0, 85}},
                         {245, {255, 255, 85}}, {247, {145, 145, 170}}, {255, {255, 255, 255}}};
  for (const Slot& s : kSlots) {
    const PALETTEENTRY& e = entries[s.slot];
    EXPECT_EQ((Rgb{e.peRed, e.peGreen, e.peBlue}), s.colour) << "slot " << s.slot;
  }
  int noCollapse = 0;
  for (int i = 0; i < 256; ++i) {
    const bool flagged = entries[i].peFlags == PC_NOCOLLAPSE;
    EXPECT_EQ(flagged, i >= 181 && i <= 244) << "slot " << i;
    EXPECT_TRUE(entries[i].peFlags == 0 || flagged) << "slot " << i;
    noCollapse += flagged;
    std::uint8_t code = PaletteSlotOrder[i];
    EXPECT_EQ((Rgb{entries[i].peRed, entries[i].peGreen, entries[i].peBlue}),
              (Rgb{CodeRed(code), CodeGreen(code), CodeBlue(code)}));
  }
  EXPECT_EQ(noCollapse, 64);
  EXPECT_FALSE(traces.Has("No memory for palette"));
  bool realised = false;
  for (const auto& t : traces.texts) realised |= t.rfind("RealizePalette returns ", 0) == 0;
  EXPECT_TRUE(realised);
}

TEST_P(WindowPaletteTest, ReleaseGivesEverythingBack) {
  renio_test::ViewWindow window(4, 4);
  const int before = platform::testing::LiveGdiObjects().palettes;
  ReleaseWindowPalette(window.window());
  EXPECT_EQ(WindowPaletteState->Palette, nullptr);
  EXPECT_EQ(platform::testing::LiveGdiObjects().palettes, before - 1);
  HDC dc = GetDC(window.window());
  if (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) {
    EXPECT_EQ(GetSystemPaletteUse(dc), SYSPAL_STATIC);
  }
  ReleaseDC(window.window(), dc);
}

// The display element colours saved when the palette was made come back.
TEST_P(WindowPaletteTest, ReleaseRestoresTheSavedSystemColours) {
  renio_test::ViewWindow window(4, 4);
  const COLORREF saved = GetSysColor(COLOR_WINDOW);
  const int element = COLOR_WINDOW;
  const COLORREF changed = RGB(1, 2, 3);
  SetSysColors(1, &element, &changed);
  ASSERT_EQ(GetSysColor(COLOR_WINDOW), changed);
  ReleaseWindowPalette(window.window());
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), saved);
  for (int i = 0; i < kSavedSysColorCount; ++i) EXPECT_EQ(WindowPaletteState->SavedSysColorIndex[i], i);
}

INSTANTIATE_TEST_SUITE_P(EveryDisplay, WindowPaletteTest,
                         ::testing::Values(DisplayKind::TrueColor, DisplayKind::HiColor, DisplayKind::Palette256,
                                           DisplayKind::Palette16),
                         [](const auto& info) { return std::string(platform::DisplayKindName(info.param)); });

TEST(WindowPaletteFailure, NoMemoryForTheDescription) {
  renio_test::ResetDrawingState(DisplayKind::Palette256);
  Traces traces;
  PaletteState state{};
  WindowPaletteState = &state;
  platform::testing::FailAllocation(platform::testing::AllocKind::Global, 1);
  EXPECT_EQ(CreateWindowPalette(nullptr), -1);
  platform::testing::StopFailingAllocations();
  EXPECT_EQ(state.Palette, nullptr);
  EXPECT_TRUE(traces.Has("No memory for palette"));
  EXPECT_EQ(platform::testing::LiveBlocks(platform::testing::AllocKind::Global), 0);
  WindowPaletteState = nullptr;
}

TEST(WindowPaletteFailure, PaletteNotCreated) {
  renio_test::ResetDrawingState(DisplayKind::Palette256);
  Traces traces;
  PaletteState state{};
  WindowPaletteState = &state;
  platform::testing::FailGdiCreation(1);
  EXPECT_EQ(CreateWindowPalette(nullptr), -1);
  platform::testing::FailGdiCreation(0);
  EXPECT_EQ(state.Palette, nullptr);
  EXPECT_TRUE(traces.Has("CreatePalette() failed"));
  EXPECT_EQ(platform::testing::LiveBlocks(platform::testing::AllocKind::Global), 0);
  WindowPaletteState = nullptr;
}

}  // namespace
