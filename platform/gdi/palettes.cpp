// Logical palettes: creation, selection into DCs and realisation, with the
// palette message the platform sends when the system palette changed.
#include <algorithm>
#include <vector>

#include "platform/core/window_surface.h"
#include "platform/gdi/colour_mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/system_palette.h"
#include "platform/kernel.h"
#include "platform/user.h"

using namespace platform::gdi;

namespace {

constexpr WORD kPaletteVersion = 0x300;
// NearestColourCache numbers its blocks in 16 bits and counts on this limit: 32768 cells plus 1024
// entries make at most 33792 blocks, below its 0xFFFF marker.
constexpr WORD kMaxPaletteEntries = 1024;

void CollectWindow(HWND window, void* context) { static_cast<std::vector<HWND>*>(context)->push_back(window); }

// Window procedures may realise palettes themselves, so the list is taken
// before the first one runs.
void BroadcastPaletteChanged(HWND changedBy) {
  std::vector<HWND> windows;
  platform::detail::ForEachTopLevelWindow(CollectWindow, &windows);
  // A procedure run earlier in the loop may have destroyed a window further down the list, so each
  // one is checked just before its message.
  for (HWND window : windows)
    if (platform::detail::WindowExists(window))
      SendMessageA(window, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(changedBy), 0);
}

// Memory and screen DCs realise in the background whatever they ask for, as does a window DC whose
// palette was selected with forceBackground.
bool RealisesInForeground(const DeviceContext& dc) {
  return dc.kind == DcKind::Window && !dc.paletteBackground && platform::detail::IsWindowPaletteForeground(dc.window);
}

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* description) {
  // Refusing an empty palette means that a nearest-colour search in a created one has an entry to
  // find.
  if (description == nullptr || description->palVersion != kPaletteVersion || description->palNumEntries == 0 ||
      description->palNumEntries > kMaxPaletteEntries) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Asked after the checks, so a refused description does not use up the countdown set by
  // FailObjectCreations.
  if (!ObjectCreationAllowed()) return nullptr;
  Palette palette;
  const PALETTEENTRY* entries = description->palPalEntry;
  palette.entries.assign(entries, entries + description->palNumEntries);
  NoteMappingChanged();
  return ToHandle<HPALETTE>(Palettes().Add(std::move(palette)));
}

UINT GetPaletteEntries(HPALETTE palette, UINT first, UINT count, PALETTEENTRY* entries) {
  Palette* found = FindPalette(palette);
  if (found == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  UINT size = static_cast<UINT>(found->entries.size());
  if (entries == nullptr) return size;
  if (first >= size) return 0;
  // first is below size here, so the subtraction cannot wrap, while first + count could. With 20
  // entries, first 18 and count 5, 2 entries are copied.
  UINT copied = std::min(count, size - first);
  std::copy_n(found->entries.begin() + first, copied, entries);
  return copied;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
  Palette* found = FindPalette(palette);
  if (found == nullptr) return CLR_INVALID;
  // The palette's own cache answers, and fills a cell the first time a colour in it is asked for.
  return static_cast<UINT>(found->nearest.Find(found->entries, RgbOfColorref(colour)));
}

// Both handles are checked before anything changes, so a failed call leaves the DC and the counts
// alone. Selecting gives the palette no system entries; that waits for RealizePalette.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground) {
  DeviceContext* context = FindDc(dc);
  Palette* chosen = FindPalette(palette);
  if (context == nullptr || chosen == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HPALETTE previous = context->palette;
  if (Palette* old = FindPalette(previous)) --old->selections;
  ++chosen->selections;
  context->palette = palette;
  context->paletteBackground = forceBackground != FALSE;
  return previous;
}

UINT RealizePalette(HDC dc) {
  DeviceContext* context = FindDc(dc);
  Palette* palette = context == nullptr ? nullptr : FindPalette(context->palette);
  if (palette == nullptr) return GDI_ERROR;
  bool foreground = RealisesInForeground(*context);
  HWND window = context->window;
  bool changed = false;
  UINT placed = RealiseInSystemPalette(HandleValue(context->palette), *palette, foreground, &changed);
  // Comes last because the window procedures it runs may realise, select or delete objects.
  // Neither context nor palette is touched afterwards, and the result is already in placed.
  if (changed && foreground) BroadcastPaletteChanged(window);
  return placed;
}

UINT GetSystemPaletteEntries(HDC dc, UINT first, UINT count, PALETTEENTRY* entries) {
  if (FindDc(dc) == nullptr) return 0;
  const SystemPalette& system = CurrentSystemPalette();
  UINT size = static_cast<UINT>(system.size);
  if (entries == nullptr) return size;
  if (first >= size) return 0;
  UINT copied = std::min(count, size - first);
  // The system palette holds 0x00RRGGBB values, so each is taken apart into the separate bytes of
  // a PALETTEENTRY, with its flags 0.
  for (UINT i = 0; i < copied; ++i) {
    Rgb colour = system.colours[first + i];
    entries[i] = {static_cast<BYTE>(RedOf(colour)), static_cast<BYTE>(GreenOf(colour)),
                  static_cast<BYTE>(BlueOf(colour)), 0};
  }
  return copied;
}

UINT SetSystemPaletteUse(HDC dc, UINT use) {
  if (FindDc(dc) == nullptr) return SYSPAL_ERROR;
  return ChangeSystemPaletteUse(use);
}

UINT GetSystemPaletteUse(HDC dc) {
  if (FindDc(dc) == nullptr) return SYSPAL_ERROR;
  const SystemPalette& system = CurrentSystemPalette();
  // The DC may be valid and the system palette still have no entries; there is then no use to
  // report.
  return system.size == 0 ? SYSPAL_ERROR : system.use;
}
