#include "platform/gdi/colour_mapping.h"

#include "platform/gdi/system_palette.h"

namespace platform::gdi {

ColourTarget::ColourTarget(PixelFormat format, HPALETTE palette) : format_(format), handle_(palette) {
  palette_ = FindPalette(palette);
  if (palette_ == nullptr) palette_ = FindPalette(handle_ = DefaultPalette());
  if (IsIndexFormat(format_)) toSystem_ = SystemMapping(*palette_).data();
}

}  // namespace platform::gdi
