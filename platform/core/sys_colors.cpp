// System colours: the display elements' colours, which a program may change
// for the whole session (and a palette program does, to restore them).
#include <array>

#include "platform/core/window_table.h"
#include "platform/user.h"

namespace platform::detail {
namespace {

// Red sits in the lowest byte: Rgb(0, 128, 128) gives 0x808000.
constexpr COLORREF Rgb(int red, int green, int blue) {
  return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}

// The position in the table is the COLOR_ index, so entries must not be reordered; index 5,
// COLOR_WINDOW, is white.
constexpr std::array<COLORREF, 31> kDefaultColours = {
    Rgb(192, 192, 192), Rgb(0, 128, 128),   Rgb(0, 0, 128),     Rgb(128, 128, 128), Rgb(192, 192, 192),
    Rgb(255, 255, 255), Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(255, 255, 255),
    Rgb(192, 192, 192), Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(0, 0, 128),     Rgb(255, 255, 255),
    Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(128, 128, 128), Rgb(0, 0, 0),       Rgb(192, 192, 192),
    Rgb(255, 255, 255), Rgb(64, 64, 64),    Rgb(223, 223, 223), Rgb(0, 0, 0),       Rgb(255, 255, 225),
    Rgb(0, 0, 0),       Rgb(0, 0, 255),     Rgb(16, 132, 208),  Rgb(181, 181, 181), Rgb(0, 0, 128),
    Rgb(192, 192, 192),
};

std::array<COLORREF, 31> colours = kDefaultColours;

}  // namespace

void ResetSysColors() { colours = kDefaultColours; }

}  // namespace platform::detail

using namespace platform::detail;

DWORD GetSysColor(int index) {
  // An index out of range yields 0, which a caller cannot tell from black.
  if (index < 0 || index >= static_cast<int>(colours.size())) return 0;
  return colours[static_cast<std::size_t>(index)];
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* values) {
  // A count of zero is accepted even with null arrays, and the change message still goes out.
  if (count < 0 || (count > 0 && (indices == nullptr || values == nullptr))) return FALSE;
  for (int i = 0; i < count; ++i) {
    int index = indices[i];
    // An unknown index is skipped without failing the call; the other pairs still take effect.
    if (index >= 0 && index < static_cast<int>(colours.size())) colours[static_cast<std::size_t>(index)] = values[i];
  }
  // Sent after the whole batch is stored, so a handler calling GetSysColor sees the complete new
  // set.
  for (HWND window : TopLevelWindows()) SendMessageA(window, WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}
