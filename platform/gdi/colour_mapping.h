// How a colour reaches a surface drawn through a DC: directly on truecolor and
// hicolor, and on palette displays through the nearest entry of the DC's
// selected palette and that entry's place in the system palette.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/pixel_formats.h"

namespace platform::gdi {

class ColourTarget {
 public:
  // palette: the DC's selected palette; null means the default palette.
  ColourTarget(PixelFormat format, HPALETTE palette);
  // From what an earlier target of the same format and palette found.
  ColourTarget(PixelFormat format, HPALETTE handle, gdi::Palette* palette, const std::uint8_t* toSystem)
      : format_(format), handle_(handle), palette_(palette), toSystem_(toSystem) {}

  PixelFormat Format() const { return format_; }
  // The palette colours go through (the default one when none was given).
  HPALETTE Palette() const { return handle_; }
  gdi::Palette* PaletteObject() const { return palette_; }
  const std::uint8_t* ToSystem() const { return toSystem_; }

  DeviceValue FromRgb(Rgb colour) {
    switch (format_) {
      case PixelFormat::Rgb24: return colour;
      case PixelFormat::Rgb565: return PackRgb565(RedOf(colour), GreenOf(colour), BlueOf(colour));
      default: return toSystem_[palette_->nearest.Find(palette_->entries, colour)];
    }
  }
  // An entry of the selected palette; beyond its end, entry 0.
  DeviceValue FromPaletteIndex(unsigned index) {
    if (index >= palette_->entries.size()) index = 0;
    if (IsIndexFormat(format_)) return toSystem_[index];
    return FromRgb(PaletteEntryRgb(index));
  }
  // A COLORREF: RGB, PALETTERGB or PALETTEINDEX.
  DeviceValue FromColorref(COLORREF colour) {
    if ((colour >> 24) == 0x01) return FromPaletteIndex(colour & 0xFFFF);
    return FromRgb(MakeRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  }
  Rgb PaletteEntryRgb(unsigned index) const {
    if (index >= palette_->entries.size()) index = 0;
    const PALETTEENTRY& entry = palette_->entries[index];
    return MakeRgb(entry.peRed, entry.peGreen, entry.peBlue);
  }

 private:
  PixelFormat format_;
  HPALETTE handle_;
  gdi::Palette* palette_;
  const std::uint8_t* toSystem_ = nullptr;
};

inline Rgb RgbOfColorref(COLORREF colour) { return MakeRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

}  // namespace platform::gdi
