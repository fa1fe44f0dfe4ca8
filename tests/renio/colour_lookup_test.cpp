// Colour lookup: the nearest-slot search and the code-to-slot table built
// from the window palette and from the plain cube.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/testing.h"
#include "renio/colour_code.h"
#include "renio/colour_lookup.h"
#include "renio/palette_slot_order.h"
#include "renio/window_palette_build.h"
#include "tests/renio/view_window.h"

namespace {

using platform::DisplayKind;

// Checks a search for the closest palette slot and the 256-entry table made by running that search
// once for each colour code. The tests feed it small hand-made palettes, then the palette held in
// WindowPaletteState, which is read only after the drawing state is reset and a window exists.
// Palettes made here belong to the caller, who deletes them. LOGPALETTE already contains one
// entry, so the block is one entry larger than needed and the copy stays inside it even for an
// empty list.
HPALETTE MakePalette(const std::vector<PALETTEENTRY>& entries) {
  std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
  auto* description = reinterpret_cast<LOGPALETTE*>(block.data());
  description->palVersion = 0x300;
  description->palNumEntries = static_cast<WORD>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) description->palPalEntry[i] = entries[i];
  return CreatePalette(description);
}

TEST(NearestEntry, SmallestDistanceLowestSlotOnTies) {
  const std::vector<PALETTEENTRY> entries = {
      {0, 0, 0, 0}, {100, 0, 0, 0}, {0, 100, 0, 0}, {0, 0, 100, 0}, {100, 0, 0, 0}};
  struct Case {
    int red, green, blue, first, expected;
  };
  // Distances are sums of squared differences. In the fourth case slot 0 is only 100 away but lies
  // below first; slots 2 and 3 are 10100 away and slot 4 is 8100 away, so 4 wins.
  const Case kCases[] = {
      {90, 0, 0, 0, 1},    // nearest is slot 1, and slot 4 only ties it
      {50, 50, 0, 0, 0},   // 0, 1 and 2 are all 5000 away: the lowest wins
      {0, 0, 80, 0, 3},
      {10, 0, 0, 2, 4},    // slots below first are never chosen
      {0, 0, 0, 5, 0},     // no slot to look at: 0
  };
  for (const Case& c : kCases)
    EXPECT_EQ(NearestEntryIn(entries.data(), 5, c.red, c.green, c.blue, c.first), c.expected)
        << c.red << "," << c.green << "," << c.blue << " from " << c.first;
  HPALETTE palette = MakePalette(entries);
  EXPECT_EQ(NearestPaletteEntry(palette, 5, 50, 50, 0, 0), 0);
  EXPECT_EQ(NearestPaletteEntry(palette, 5, 10, 0, 0, 2), 4);
  DeleteObject(palette);
}

TEST(NearestEntry, NoWorkBufferGivesMinusOneAndLookupStoresWhite) {
  platform::testing::Reset();
  // All slots are black, so a search that works ties everywhere and gives slot 0. A 255 in the
  // table can then come only from a failed search.
  std::vector<PALETTEENTRY> entries(256, PALETTEENTRY{0, 0, 0, 0});
  HPALETTE palette = MakePalette(entries);
  platform::testing::FailAllocation(platform::testing::AllocKind::Local, 1);
  EXPECT_EQ(NearestPaletteEntry(palette, 256, 1, 2, 3, 0), -1);
  // The third search of the table fails: its entry becomes slot 255.
  platform::testing::FailAllocation(platform::testing::AllocKind::Local, 3);
  std::uint8_t table[256];
  // One failed search does not stop the build: it still returns 1, and entry 3 shows that later
  // searches work again.
  EXPECT_EQ(BuildColourLookup(table, 8, 8, 4, palette), 1);
  platform::testing::StopFailingAllocations();
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[2], 255);
  EXPECT_EQ(table[3], 0);
  DeleteObject(palette);
}

TEST(ColourLookup, WindowPaletteIsTheInverseOfTheSlotOrder) {
  renio_test::ResetDrawingState(DisplayKind::Palette256);
  renio_test::ViewWindow window(4, 4);
  std::uint8_t table[256];
  ASSERT_EQ(BuildColourLookup(table, 8, 8, 4, WindowPaletteState->Palette), 1);
  EXPECT_EQ(table[0xA0], 1);
  EXPECT_EQ(table[0xFF], 255);
  // Each slot must come back from its own code, which also proves that PaletteSlotOrder names no
  // code twice: a shared code could give only one of its two slots.
  for (int slot = 0; slot < 256; ++slot) EXPECT_EQ(table[PaletteSlotOrder[slot]], slot) << "slot " << slot;
}

TEST(ColourLookup, PlainCubeIsTheIdentity) {
  renio_test::ResetDrawingState(DisplayKind::Palette256);
  renio_test::ViewWindow window(4, 4);
  HPALETTE replaced = BuildWindowPalette(0);
  ASSERT_NE(replaced, nullptr);
  // The new palette is selected into the view before the replaced one is deleted, so the old one
  // is no longer in use at that point.
  SelectWindowPalette(window.view());
  EXPECT_TRUE(DeleteObject(replaced));
  std::uint8_t table[256];
  BuildColourLookup(table, 8, 8, 4, WindowPaletteState->Palette);
  for (int code = 0; code < 256; ++code) EXPECT_EQ(table[code], code);
}

}  // namespace
