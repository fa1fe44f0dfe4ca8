/*
 * Matches colours to palette slots by exhaustive search. BuildColourLookup walks a grid of level
 * colours and calls NearestPaletteEntry for each cell, which reads the palette into a temporary
 * buffer and leaves the comparison to NearestEntryIn.
 */
#include "renio/colour_lookup.h"

#include "exec/memory.h"

namespace {

// Spreads the levels evenly over 0..255, rounding down: level 3 of 8 gives 3 * 255 / 7 = 109. A
// single level gives 0.
int LevelValue(int level, int levels) { return levels > 1 ? level * 255 / (levels - 1) : 0; }

}  // namespace

int NearestEntryIn(const PALETTEENTRY* entries, int count, int red, int green, int blue, int first) {
  // Larger than the greatest distance between two byte colours, 3 * 255 * 255 = 195075, so the
  // first entry examined replaces it. With no entry in range the result stays 0.
  long best = 10000000;
  int result = 0;
  for (int i = first < 0 ? 0 : first; i < count; ++i) {
    long db = entries[i].peBlue - blue;
    long dg = entries[i].peGreen - green;
    long dr = entries[i].peRed - red;
    long distance = db * db + dg * dg + dr * dr;
    if (distance < best) {
      result = i;
      best = distance;
    }
  }
  return result;
}

int NearestPaletteEntry(HPALETTE palette, int count, int red, int green, int blue, int first) {
  if (count < 0) count = 0;
  std::uint32_t bytes = static_cast<std::uint32_t>(count) * 4;
  auto* entries = static_cast<PALETTEENTRY*>(MemAlloc(bytes, 0));
  if (entries == nullptr) return -1;
  // Entries the palette does not have stay zero (black), as allocated.
  if (count > 0) GetPaletteEntries(palette, 0, static_cast<UINT>(count), entries);
  int result = NearestEntryIn(entries, count, red, green, blue, first);
  MemFree(entries, bytes);
  return result;
}

int BuildColourLookup(std::uint8_t* table, int redLevels, int greenLevels, int blueLevels, HPALETTE palette) {
  int count = redLevels * greenLevels * blueLevels;
  int k = 0;
  for (int j = 0; j < redLevels; ++j)
    for (int g = 0; g < greenLevels; ++g)
      for (int b = 0; b < blueLevels; ++b) {
        int slot = NearestPaletteEntry(palette, count, LevelValue(j, redLevels), LevelValue(g, greenLevels),
                                       LevelValue(b, blueLevels), 0);
        table[k++] = static_cast<std::uint8_t>(slot);
      }
  return 1;
}
