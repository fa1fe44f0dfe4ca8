#include "platform/gdi/system_palette.h"

namespace platform::gdi {

unsigned long mappingStamp = 1;

namespace {

SystemPalette system;
bool built = false;
unsigned long stamp = 1;

Rgb ColourOf(const PALETTEENTRY& entry) { return MakeRgb(entry.peRed, entry.peGreen, entry.peBlue); }

void SetColour(SystemPalette& s, int index, Rgb colour) {
  s.colours[index] = colour;
  s.packed[index] = PackedBytes(colour);
}

// A palette that is not realised maps through the new colours from now on.
void NoteColoursChanged(SystemPalette& s) {
  ++s.generation;
  ++stamp;
  ++mappingStamp;
}

bool IsStaticSlot(UINT use, int index) {
  switch (use) {
    case SYSPAL_STATIC: return index < 10 || index >= 246;
    case SYSPAL_NOSTATIC: return index == 0 || index == 255;
    default: return false;
  }
}

void PutStaticColours(SystemPalette& s) {
  for (int i = 0; i < 256; ++i) {
    if (!IsStaticSlot(s.use, i)) continue;
    SetColour(s, i, ColourOf(kStaticColours[i < 10 ? i : i - 236]));
    s.owners[i] = kStaticOwner;
    s.animated[i] = false;
  }
}

void Build(SystemPalette& s) {
  unsigned long epoch = s.epoch + 1;
  unsigned long generation = s.generation + 1;
  s = SystemPalette{};
  s.epoch = epoch;
  s.generation = generation;
  s.kind = CurrentDisplayKind();
  ++stamp;
  ++mappingStamp;
  if (s.kind == DisplayKind::Palette256) {
    s.size = 256;
    PutStaticColours(s);
  } else if (s.kind == DisplayKind::Palette16) {
    s.size = 16;
    for (int i = 0; i < 16; ++i) {
      SetColour(s, i, ColourOf(kStaticColours[kFixedSixteen[i]]));
      s.owners[i] = kStaticOwner;
    }
  }
}

bool InUse(const SystemPalette& s, int index) { return s.owners[index] != 0; }

int ExactInUse(const SystemPalette& s, Rgb colour) {
  for (int i = 0; i < s.size; ++i)
    if (InUse(s, i) && !s.animated[i] && s.colours[i] == colour) return i;
  return -1;
}

// Among the entries in use, as GDI maps a colour it could not place.
int NearestInUse(const SystemPalette& s, Rgb colour) {
  int red = static_cast<int>(RedOf(colour)), green = static_cast<int>(GreenOf(colour));
  int blue = static_cast<int>(BlueOf(colour));
  int best = 0;
  int bestDistance = -1;
  for (int i = 0; i < s.size; ++i) {
    if (!InUse(s, i)) continue;
    int dr = static_cast<int>(RedOf(s.colours[i])) - red, dg = static_cast<int>(GreenOf(s.colours[i])) - green;
    int db = static_cast<int>(BlueOf(s.colours[i])) - blue;
    int distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

int ExplicitIndex(const SystemPalette& s, const PALETTEENTRY& entry) {
  return (entry.peRed | (entry.peGreen << 8)) % s.size;
}

// Each entry to its nearest system colour, nothing placed.
void MapWithoutPlacing(const SystemPalette& s, const Palette& palette, std::vector<std::uint8_t>* map) {
  ++mappingStamp;
  map->resize(palette.entries.size());
  for (std::size_t i = 0; i < palette.entries.size(); ++i) {
    const PALETTEENTRY& entry = palette.entries[i];
    int index = (entry.peFlags & PC_EXPLICIT) ? ExplicitIndex(s, entry) : NearestInUse(s, ColourOf(entry));
    (*map)[i] = static_cast<std::uint8_t>(index);
  }
}

void FreeEntriesOf(SystemPalette& s, std::uintptr_t handle) {
  for (int i = 0; i < s.size; ++i)
    if (s.owners[i] == handle) {
      s.owners[i] = 0;
      s.animated[i] = false;
    }
}

// The first-come placement: an entry reuses an equal colour already in use
// unless it asks not to collapse, else takes the next free entry, else maps
// to the nearest colour in use.
UINT Place(SystemPalette& s, std::uintptr_t handle, Palette& palette, bool* changed) {
  UINT placed = 0;
  int nextFree = 0;
  ++mappingStamp;
  palette.toSystem.resize(palette.entries.size());
  for (std::size_t i = 0; i < palette.entries.size(); ++i) {
    const PALETTEENTRY& entry = palette.entries[i];
    Rgb colour = ColourOf(entry);
    int index = -1;
    if (entry.peFlags & PC_EXPLICIT) {
      index = ExplicitIndex(s, entry);
    } else {
      if (!(entry.peFlags & (PC_NOCOLLAPSE | PC_RESERVED))) index = ExactInUse(s, colour);
      if (index < 0) {
        while (nextFree < s.size && InUse(s, nextFree)) ++nextFree;
        if (nextFree < s.size) {
          index = nextFree;
          if (s.colours[index] != colour) *changed = true;
          SetColour(s, index, colour);
          s.owners[index] = handle;
          s.animated[index] = (entry.peFlags & PC_RESERVED) != 0;
          ++placed;
        } else {
          index = NearestInUse(s, colour);
        }
      }
    }
    palette.toSystem[i] = static_cast<std::uint8_t>(index);
  }
  return placed;
}

bool StillRealised(const SystemPalette& s, std::uintptr_t handle, const Palette& palette, bool foreground) {
  if (!palette.realised || palette.realisedEpoch != s.epoch || palette.realisedGeneration != s.generation)
    return false;
  if (!foreground) return true;
  return palette.realisedForeground && s.foreground == handle;
}

}  // namespace

SystemPalette& CurrentSystemPalette() {
  if (!built || system.kind != CurrentDisplayKind()) {
    Build(system);
    built = true;
  }
  return system;
}

const std::uint32_t* SystemPackedTable() { return CurrentSystemPalette().packed.data(); }

unsigned long SystemPaletteStamp() {
  CurrentSystemPalette();
  return stamp;
}

UINT RealiseInSystemPalette(std::uintptr_t handle, Palette& palette, bool foreground, bool* changed) {
  SystemPalette& s = CurrentSystemPalette();
  *changed = false;
  if (s.size == 0 || palette.stock) return 0;
  if (StillRealised(s, handle, palette, foreground)) return 0;
  UINT placed = 0;
  if (s.size == 16) {
    MapWithoutPlacing(s, palette, &palette.toSystem);
  } else {
    if (foreground) {
      for (int i = 0; i < s.size; ++i)
        if (s.owners[i] != kStaticOwner) {
          s.owners[i] = 0;
          s.animated[i] = false;
        }
      s.foreground = handle;
    } else {
      FreeEntriesOf(s, handle);
    }
    placed = Place(s, handle, palette, changed);
    if (*changed) NoteColoursChanged(s);
  }
  palette.realised = true;
  palette.realisedForeground = foreground;
  palette.realisedGeneration = s.generation;
  palette.realisedEpoch = s.epoch;
  return placed;
}

const std::vector<std::uint8_t>& SystemMapping(Palette& palette) {
  SystemPalette& s = CurrentSystemPalette();
  if (!palette.stock && palette.realised && palette.realisedEpoch == s.epoch &&
      palette.toSystem.size() == palette.entries.size())
    return palette.toSystem;
  if (palette.fallbackEpoch != s.epoch || palette.fallbackGeneration != s.generation ||
      palette.fallback.size() != palette.entries.size()) {
    MapWithoutPlacing(s, palette, &palette.fallback);
    palette.fallbackEpoch = s.epoch;
    palette.fallbackGeneration = s.generation;
  }
  return palette.fallback;
}

void ReleaseSystemEntries(std::uintptr_t handle) {
  if (!built) return;
  FreeEntriesOf(system, handle);
  if (system.foreground == handle) system.foreground = 0;
}

UINT ChangeSystemPaletteUse(UINT use) {
  SystemPalette& s = CurrentSystemPalette();
  if (s.size == 0 || use < SYSPAL_STATIC || use > SYSPAL_NOSTATIC256) return SYSPAL_ERROR;
  UINT previous = s.use;
  if (s.size == 16) {  // a fixed palette: the mode is kept, nothing moves
    s.use = use;
    return previous;
  }
  std::array<Rgb, 256> before = s.colours;
  for (int i = 0; i < 256; ++i)
    if (s.owners[i] == kStaticOwner) s.owners[i] = 0;
  s.use = use;
  PutStaticColours(s);
  if (before != s.colours) NoteColoursChanged(s);
  return previous;
}

void ResetSystemPalette() { built = false; }

}  // namespace platform::gdi
