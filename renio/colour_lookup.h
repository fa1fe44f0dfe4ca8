// Mapping colours to palette slots: a nearest-colour search, run once per
// table entry when a palette surface opens, never per pixel.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

// The slot in first..count-1 nearest to the colour (squared distance; the
// lowest slot wins a tie); -1 when the work buffer cannot be had.
int NearestPaletteEntry(HPALETTE palette, int count, int red, int green, int blue, int first);

// The same search over entries already read (4 bytes each: red, green, blue, flags).
int NearestEntryIn(const PALETTEENTRY* entries, int count, int red, int green, int blue, int first);

// Fills table (redLevels x greenLevels x blueLevels bytes, blue innermost)
// with the slot nearest to each level colour; a failed search stores 255.
// With 8, 8 and 4 levels the index is the colour code RRRGGGBB. Always 1.
int BuildColourLookup(std::uint8_t* table, int redLevels, int greenLevels, int blueLevels, HPALETTE palette);
