#include "renio/window_palette_build.h"

#include "platform/kernel.h"
#include "platform/user.h"
#include "renio/colour_code.h"
#include "renio/packed_dib.h"
#include "renio/palette_state.h"
#include "renio/view_state.h"

namespace {

constexpr std::size_t kPaletteBytes = sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY);

void FillFromDib(LOGPALETTE* description, const PackedDib* dib) {
  const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const std::uint8_t*>(dib->Header) + 40);
  for (int i = 0; i < 256; ++i)
    description->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
}

void FillCube(LOGPALETTE* description) {
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    description->palPalEntry[code] = PALETTEENTRY{CodeRed(c), CodeGreen(c), CodeBlue(c), 0};
  }
}

}  // namespace

HPALETTE BuildWindowPalette(int useDibPalette) {
  if (WindowPaletteState == nullptr) return nullptr;
  auto* description = static_cast<LOGPALETTE*>(LocalAlloc(LMEM_FIXED, kPaletteBytes));
  if (description == nullptr) return nullptr;
  description->palVersion = 0x300;
  description->palNumEntries = 256;
  if (useDibPalette && CurrentDib != nullptr)
    FillFromDib(description, CurrentDib);
  else
    FillCube(description);
  HPALETTE palette = CreatePalette(description);
  LocalFree(description);
  if (palette == nullptr) return nullptr;
  HPALETTE replaced = WindowPaletteState->Palette;
  WindowPaletteState->Palette = palette;
  return replaced;
}

void SelectWindowPalette(ViewState* view) {
  view->WindowDC = GetDC(view->Window);
  HPALETTE palette = WindowPaletteState != nullptr ? WindowPaletteState->Palette : nullptr;
  if (palette == nullptr) return;
  SelectPalette(view->WindowDC, palette, FALSE);
  RealizePalette(view->WindowDC);
  if (view->OffscreenDC != nullptr) {
    SelectPalette(view->OffscreenDC, palette, FALSE);
    RealizePalette(view->OffscreenDC);
  }
}
