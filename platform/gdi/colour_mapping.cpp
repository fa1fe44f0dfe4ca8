#include "platform/gdi/colour_mapping.h"

#include "platform/gdi/system_palette.h"

namespace platform::gdi {

ColourTarget::ColourTarget(PixelFormat format, HPALETTE palette) : format_(format), handle_(palette) {
  palette_ = FindPalette(palette);
  if (palette_ == nullptr) palette_ = FindPalette(handle_ = DefaultPalette());
  if (IsIndexFormat(format_)) toSystem_ = SystemMapping(*palette_).data();
}

DeviceValue ColourTarget::FromPaletteIndex(unsigned index) {
  if (index >= palette_->entries.size()) index = 0;
  if (IsIndexFormat(format_)) return toSystem_[index];
  return FromRgb(PaletteEntryRgb(index));
}

DeviceValue ColourTarget::FromColorref(COLORREF colour) {
  if ((colour >> 24) == 0x01) return FromPaletteIndex(colour & 0xFFFF);
  return FromRgb(RgbOfColorref(colour));
}

Rgb ColourTarget::PaletteEntryRgb(unsigned index) const {
  if (index >= palette_->entries.size()) index = 0;
  const PALETTEENTRY& entry = palette_->entries[index];
  return MakeRgb(entry.peRed, entry.peGreen, entry.peBlue);
}

}  // namespace platform::gdi
