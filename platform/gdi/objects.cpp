/*
 * Builds the stock objects and implements the calls that select, delete, unrealise and describe
 * GDI objects by handle. The first access through Objects() makes the stock objects for the
 * current display, and ResetObjects empties the tables so that the next access makes them again. A
 * bitmap records the one DC that holds it and a brush counts its selections; SelectObject keeps
 * these records and DeleteObject reads them to refuse an object still in use. Palettes are counted
 * by SelectPalette instead.
 */
#include "platform/gdi/objects.h"

#include <cstring>

#include "platform/gdi/system_palette.h"
#include "platform/kernel.h"

namespace platform::gdi {

const PALETTEENTRY kStaticColours[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// The jump from 7 to 12 leaves out entries 8 to 11, so position 8 here is kStaticColours[12], the
// {128, 128, 128} grey.
const int kFixedSixteen[16] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19};

namespace {

struct StockBrush {
  int which;
  COLORREF colour;
  bool hollow;
};
// DefaultBrush uses WHITE_BRUSH itself as an index into the handles made from this table, so the
// white entry must stay at that position. GetStockObject searches by which and does not depend on
// the order.
constexpr StockBrush kStockBrushes[] = {
    {WHITE_BRUSH, RGB(255, 255, 255), false}, {LTGRAY_BRUSH, RGB(192, 192, 192), false},
    {GRAY_BRUSH, RGB(128, 128, 128), false},  {DKGRAY_BRUSH, RGB(64, 64, 64), false},
    {BLACK_BRUSH, RGB(0, 0, 0), false},       {NULL_BRUSH, 0, true},
};
constexpr int kStockBrushCount = sizeof(kStockBrushes) / sizeof(kStockBrushes[0]);

struct StockHandles {
  HBITMAP defaultBitmap = nullptr;
  HPALETTE defaultPalette = nullptr;
  HBRUSH stockBrushes[kStockBrushCount] = {};
};

// ResetObjects leaves these handles as they are, so they mean nothing until MakeStockObjects has
// written them again. Readers therefore call Objects() first.
StockHandles stock;

// countdown is how many creations are left up to and including the one to fail, 0 when none is to
// fail; failing is set once that one was reached with every on.
struct CreationFaults {
  int countdown = 0;
  bool every = false;
  bool failing = false;
} faults;

}  // namespace

ObjectTables objectTables;

void MakeStockObjects() {
  ObjectTables& tables = objectTables;
  // Set before anything is added, so a call to Objects() during the making finds the flag set
  // instead of starting over.
  tables.stockMade = true;
  Bitmap bitmap;
  bitmap.stock = true;
  MakeSurface(&bitmap.surface, CurrentDisplayFormat(), 1, 1);
  stock.defaultBitmap = ToHandle<HBITMAP>(tables.bitmaps.Add(std::move(bitmap)));
  Palette palette;
  palette.stock = true;
  // The static colours; on the fixed 16-colour display, those 16, so a
  // colour drawn without a palette of its own takes the nearest of them.
  if (CurrentDisplayKind() == DisplayKind::Palette16) {
    for (int index : kFixedSixteen) palette.entries.push_back(kStaticColours[index]);
  } else {
    palette.entries.assign(kStaticColours, kStaticColours + 20);
  }
  stock.defaultPalette = ToHandle<HPALETTE>(tables.palettes.Add(std::move(palette)));
  for (int i = 0; i < kStockBrushCount; ++i) {
    Brush brush;
    brush.colour = kStockBrushes[i].colour;
    brush.hollow = kStockBrushes[i].hollow;
    brush.stock = true;
    stock.stockBrushes[i] = ToHandle<HBRUSH>(tables.brushes.Add(brush));
  }
}

namespace {

void NoteInvalidHandle() { SetLastError(ERROR_INVALID_HANDLE); }

// A palette still selected into a DC is refused before anything is released. The system entries
// are released by handle, so that happens while the handle still names this palette.
BOOL DeletePalette(std::uintptr_t handle, Palette& palette) {
  if (palette.selections > 0) return FALSE;
  ReleaseSystemEntries(handle);
  NoteMappingChanged();
  return Objects().palettes.Remove(handle) ? TRUE : FALSE;
}

// A null out asks for the size needed. A buffer that is too small gets nothing, not a part: size 1
// for a palette's 2-byte count returns 0.
int CopyOut(const void* value, int valueSize, int size, LPVOID out) {
  if (out == nullptr) return valueSize;
  if (size < valueSize) return 0;
  std::memcpy(out, value, static_cast<std::size_t>(valueSize));
  return valueSize;
}

}  // namespace

HBITMAP DefaultBitmap() {
  // Called for its side effect: the stock objects are made on first use, and the handle is not
  // valid before.
  Objects();
  return stock.defaultBitmap;
}
HPALETTE DefaultPalette() {
  Objects();
  return stock.defaultPalette;
}
HBRUSH DefaultBrush() {
  Objects();
  return stock.stockBrushes[WHITE_BRUSH];
}

// After FailObjectCreations(2, false) the first call takes countdown to 1 and passes, the second
// takes it to 0 and fails, and the third finds 0 and passes. With every true, the third and later
// calls fail too.
bool ObjectCreationAllowed() {
  if (faults.failing) return false;
  if (faults.countdown == 0 || --faults.countdown > 0) return true;
  faults.failing = faults.every;
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return false;
}

// Zero or a negative nth turns the faults off, and also ends a run of failures already under way.
void FailObjectCreations(int nth, bool every) { faults = CreationFaults{nth > 0 ? nth : 0, every, false}; }

// Goes to objectTables directly, because Objects() could make stock objects just to have them
// cleared.
void ResetObjects() {
  objectTables.dcs.Clear();
  objectTables.bitmaps.Clear();
  objectTables.brushes.Clear();
  objectTables.palettes.Clear();
  objectTables.stockMade = false;
  faults = CreationFaults{};
}

}  // namespace platform::gdi

using namespace platform::gdi;

HGDIOBJ GetStockObject(int which) {
  Objects();
  if (which == DEFAULT_PALETTE) return stock.defaultPalette;
  for (int i = 0; i < kStockBrushCount; ++i)
    if (kStockBrushes[i].which == which) return stock.stockBrushes[i];
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = FindDc(dc);
  std::uintptr_t handle = HandleValue(object);
  if (context == nullptr) {
    NoteInvalidHandle();
    return nullptr;
  }
  if (Bitmap* bitmap = Objects().bitmaps.Find(handle)) {
    if (context->kind != DcKind::Memory) return nullptr;
    // A bitmap that is not stock can be in one DC at a time; choosing it again for the same DC is
    // allowed. Stock bitmaps carry no record and can be in many DCs at once.
    if (!bitmap->stock && bitmap->selectedInto != 0 && bitmap->selectedInto != HandleValue(dc)) return nullptr;
    HBITMAP previous = context->bitmap;
    // The old bitmap is let go before the new one is marked. When both are the same bitmap, the
    // other order would leave it marked as free while the DC still holds it.
    if (Bitmap* old = FindBitmap(previous); old != nullptr && !old->stock) old->selectedInto = 0;
    if (!bitmap->stock) bitmap->selectedInto = HandleValue(dc);
    context->bitmap = ToHandle<HBITMAP>(handle);
    return previous;
  }
  if (Brush* brush = Objects().brushes.Find(handle)) {
    HBRUSH previous = context->brush;
    // Selecting the brush the DC already has takes its count down and up again, so it ends
    // unchanged.
    if (Brush* old = FindBrush(previous)) --old->selections;
    ++brush->selections;
    context->brush = ToHandle<HBRUSH>(handle);
    return previous;
  }
  NoteInvalidHandle();
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
  std::uintptr_t handle = HandleValue(object);
  ObjectTables& state = Objects();
  // A handle of a known kind whose object is gone breaks out of the switch and ends as an invalid
  // handle, like one of a kind not deleted here. Stock objects report success and stay.
  switch (KindOfHandle(handle)) {
    case ObjectKind::Bitmap:
      if (Bitmap* bitmap = state.bitmaps.Find(handle)) {
        if (bitmap->stock) return TRUE;
        if (bitmap->selectedInto != 0) return FALSE;
        return state.bitmaps.Remove(handle) ? TRUE : FALSE;
      }
      break;
    case ObjectKind::Brush:
      if (Brush* brush = state.brushes.Find(handle)) {
        if (brush->stock) return TRUE;
        if (brush->selections > 0) return FALSE;
        return state.brushes.Remove(handle) ? TRUE : FALSE;
      }
      break;
    case ObjectKind::Palette:
      if (Palette* palette = state.palettes.Find(handle)) {
        if (palette->stock) return TRUE;
        return DeletePalette(handle, *palette);
      }
      break;
    default: break;
  }
  NoteInvalidHandle();
  return FALSE;
}

BOOL UnrealizeObject(HGDIOBJ object) {
  std::uintptr_t handle = HandleValue(object);
  if (Palette* palette = Objects().palettes.Find(handle)) {
    palette->realised = false;
    NoteMappingChanged();  // drawing goes through its fallback mapping until it is realised again
    return TRUE;
  }
  if (Objects().brushes.Find(handle) != nullptr) return TRUE;  // brush origins do not exist here
  NoteInvalidHandle();
  return FALSE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
  std::uintptr_t handle = HandleValue(object);
  ObjectTables& state = Objects();
  if (Bitmap* bitmap = state.bitmaps.Find(handle)) {
    const Surface& s = bitmap->surface;
    // Rows are reported as rounded up to 16-bit words: 5 pixels of 4 bits are 20 bits, (20 + 15) /
    // 16 * 2 = 4 bytes. The surface's own stride differs, being 5 bytes there.
    int rowBytes = (s.width * BitsPerPixel(s.format) + 15) / 16 * 2;
    BITMAP info{0, s.width, s.height, rowBytes, 1, static_cast<WORD>(BitsPerPixel(s.format)), nullptr};
    return CopyOut(&info, sizeof info, size, out);
  }
  if (Brush* brush = state.brushes.Find(handle)) {
    LOGBRUSH info{brush->hollow ? BS_NULL : BS_SOLID, brush->colour, 0};
    return CopyOut(&info, sizeof info, size, out);
  }
  if (Palette* palette = state.palettes.Find(handle)) {
    // CreatePalette takes at most 1024 entries, so the count fits a WORD.
    WORD count = static_cast<WORD>(palette->entries.size());
    return CopyOut(&count, sizeof count, size, out);
  }
  NoteInvalidHandle();
  return 0;
}
