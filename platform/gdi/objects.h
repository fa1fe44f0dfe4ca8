// The GDI objects (device contexts, bitmaps, brushes, palettes), the tables
// their handles lead to, and the stock objects.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/nearest_colour.h"
#include "platform/gdi/pixel_formats.h"

namespace platform::gdi {

struct Bitmap {
  Surface surface;
  std::uintptr_t selectedInto = 0;  // the memory DC holding it, 0 when none
  bool stock = false;
};

struct Brush {
  COLORREF colour = 0;
  bool hollow = false;
  bool stock = false;
  int selections = 0;
};

struct Palette {
  std::vector<PALETTEENTRY> entries;
  bool stock = false;
  int selections = 0;
  // The last realisation: where each entry went in the system palette.
  bool realised = false;
  bool realisedForeground = false;
  unsigned long realisedGeneration = 0;
  unsigned long realisedEpoch = 0;
  std::vector<std::uint8_t> toSystem;
  // Used while the palette is not realised: each entry's nearest system colour.
  unsigned long fallbackGeneration = 0;
  unsigned long fallbackEpoch = 0;
  std::vector<std::uint8_t> fallback;
  NearestColourCache nearest;
};

enum class DcKind { Memory, Window, Screen };

// What ColoursOf worked out for a DC last; good while the stamp, the display
// kind, the format and the selected palette are the ones it was made for.
struct ColourMemo {
  unsigned long stamp = 0;  // 0: nothing kept
  DisplayKind kind = DisplayKind::TrueColor;
  PixelFormat format = PixelFormat::Rgb24;
  HPALETTE selected = nullptr;
  HPALETTE used = nullptr;
  Palette* palette = nullptr;
  const std::uint8_t* toSystem = nullptr;
};

struct DeviceContext {
  DcKind kind = DcKind::Memory;
  HWND window = nullptr;
  bool ownedByWindow = false;  // the persistent DC of a CS_OWNDC window
  PixelFormat format = PixelFormat::Rgb24;
  HBITMAP bitmap = nullptr;  // memory DCs only
  HBRUSH brush = nullptr;
  HPALETTE palette = nullptr;
  bool paletteBackground = false;
  int stretchMode = BLACKONWHITE;
  mutable ColourMemo colours;
};

template <typename Handle>
std::uintptr_t HandleValue(Handle handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}
template <typename Handle>
Handle ToHandle(std::uintptr_t value) {
  return reinterpret_cast<Handle>(value);
}

struct ObjectTables {
  HandleTable<DeviceContext, ObjectKind::DeviceContext> dcs;
  HandleTable<Bitmap, ObjectKind::Bitmap> bitmaps;
  HandleTable<Brush, ObjectKind::Brush> brushes;
  HandleTable<Palette, ObjectKind::Palette> palettes;
  bool stockMade = false;
};
extern ObjectTables objectTables;
void MakeStockObjects();

// Inline: a one-pixel fill looks up three objects.
inline ObjectTables& Objects() {
  if (!objectTables.stockMade) [[unlikely]]
    MakeStockObjects();
  return objectTables;
}

inline HandleTable<DeviceContext, ObjectKind::DeviceContext>& DeviceContexts() { return Objects().dcs; }
inline HandleTable<Bitmap, ObjectKind::Bitmap>& Bitmaps() { return Objects().bitmaps; }
inline HandleTable<Brush, ObjectKind::Brush>& Brushes() { return Objects().brushes; }
inline HandleTable<Palette, ObjectKind::Palette>& Palettes() { return Objects().palettes; }

inline DeviceContext* FindDc(HDC dc) { return DeviceContexts().Find(HandleValue(dc)); }
inline Bitmap* FindBitmap(HBITMAP bitmap) { return Bitmaps().Find(HandleValue(bitmap)); }
inline Brush* FindBrush(HBRUSH brush) { return Brushes().Find(HandleValue(brush)); }
inline Palette* FindPalette(HPALETTE palette) { return Palettes().Find(HandleValue(palette)); }

HBITMAP DefaultBitmap();
HPALETTE DefaultPalette();
HBRUSH DefaultBrush();

// False when a test asked this creation of a GDI object to fail.
bool ObjectCreationAllowed();
void FailObjectCreations(int nth, bool every);

// The well-known 20 static colours: the first ten and the last ten entries
// of a 256-entry system palette.
extern const PALETTEENTRY kStaticColours[20];
// The fixed palette of palette16, as indices into kStaticColours: the static
// colours without the four extras.
extern const int kFixedSixteen[16];

void ResetObjects();

}  // namespace platform::gdi
