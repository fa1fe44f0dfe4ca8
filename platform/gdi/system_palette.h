// The emulated display's system palette: 256 entries on palette256 with the
// static colours the use mode keeps, 16 fixed colours on palette16, none
// elsewhere; and the realisation of logical palettes into it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/objects.h"

namespace platform::gdi {

struct SystemPalette {
  DisplayKind kind = DisplayKind::TrueColor;
  int size = 0;  // 0, 16 or 256
  UINT use = SYSPAL_STATIC;
  std::array<Rgb, 256> colours{};
  // 0 free, kStaticOwner a static colour, otherwise the handle of the palette
  // whose realisation placed the colour there.
  std::array<std::uintptr_t, 256> owners{};
  std::array<bool, 256> animated{};  // placed from a PC_RESERVED entry: never shared
  std::uintptr_t foreground = 0;     // the palette realised last in the foreground
  unsigned long generation = 1;      // changes whenever a colour changes
  unsigned long epoch = 1;           // changes when the palette is rebuilt
  std::array<std::uint32_t, 256> packed{};  // the colours as PackedBytes, for presentation
};

constexpr std::uintptr_t kStaticOwner = 1;

// Rebuilt (all static) when the display kind has changed since.
SystemPalette& CurrentSystemPalette();
const std::uint32_t* SystemPackedTable();
// Grows with every change of system palette colours, never goes back.
unsigned long SystemPaletteStamp();
// Grows whenever any palette's entries are mapped anew, a palette is made,
// deleted or unrealised, or system colours change, so what was worked out
// from a mapping can be kept until it changes.
extern unsigned long mappingStamp;
inline unsigned long MappingStamp() { return mappingStamp; }
inline void NoteMappingChanged() { ++mappingStamp; }

// Realises palette (of handle) into the system palette; returns how many
// entries took a system entry of their own. *changed tells whether any
// system colour changed.
UINT RealiseInSystemPalette(std::uintptr_t handle, Palette& palette, bool foreground, bool* changed);
// Logical entry -> system index, for the palette as it is realised (or, when
// it is not, each entry's nearest system colour).
const std::vector<std::uint8_t>& SystemMapping(Palette& palette);
// A deleted palette gives its entries back (their colours stay until reused).
void ReleaseSystemEntries(std::uintptr_t handle);
UINT ChangeSystemPaletteUse(UINT use);
void ResetSystemPalette();

}  // namespace platform::gdi
