// What a DC's device reports about itself, by display kind.
#include "platform/gdi/objects.h"
#include "platform/user.h"

using namespace platform::gdi;

namespace {

struct KindCaps {
  platform::DisplayKind kind;
  int bitsPixel;
  bool palette;
  int sizePalette;
  int numBrushes;
  int numColors;
  int numReserved;
};

// Brushes and colours as the display drivers reported them: -1 means more
// than an int says.
constexpr KindCaps kCaps[] = {
    {platform::DisplayKind::TrueColor, 24, false, 0, -1, -1, 0},
    {platform::DisplayKind::HiColor, 16, false, 0, 65536, -1, 0},
    {platform::DisplayKind::Palette256, 8, true, 256, 256, 20, 20},
    {platform::DisplayKind::Palette16, 4, true, 16, 16, 16, 16},
};

// Rows are matched by kind, not by position, and the first row stands in for a kind the table
// lacks, so the caller gets a valid reference either way.
const KindCaps& CapsOf(platform::DisplayKind kind) {
  for (const KindCaps& caps : kCaps)
    if (caps.kind == kind) return caps;
  return kCaps[0];
}

constexpr int kDotsPerInch = 96;

// Whole millimetres, with the 25.4 mm of an inch scaled by ten so the sum stays in integers: 1024
// pixels give 1024 * 254 / 960 = 270, the fraction dropped.
int Millimetres(int pixels) { return pixels * 254 / (kDotsPerInch * 10); }

}  // namespace

// The DC only has to exist: its kind and selected bitmap play no part, so a memory DC reports the
// same display figures as a window DC. Zero answers both an unknown DC and an index without a
// case.
int GetDeviceCaps(HDC dc, int index) {
  if (FindDc(dc) == nullptr) return 0;
  const KindCaps& caps = CapsOf(platform::CurrentDisplayKind());
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case HORZSIZE: return Millimetres(GetSystemMetrics(SM_CXSCREEN));
    case VERTSIZE: return Millimetres(GetSystemMetrics(SM_CYSCREEN));
    case LOGPIXELSX:
    case LOGPIXELSY: return kDotsPerInch;
    case BITSPIXEL: return caps.bitsPixel;
    case PLANES: return 1;
    case NUMBRUSHES: return caps.numBrushes;
    case NUMPENS: return caps.numBrushes;
    case NUMCOLORS: return caps.numColors;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHDIB | (caps.palette ? RC_PALETTE : 0);
    case SIZEPALETTE: return caps.sizePalette;
    case NUMRESERVED: return caps.numReserved;
    case COLORRES: return caps.palette ? 24 : 0;
    default: return 0;
  }
}
