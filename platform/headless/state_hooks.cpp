// Test hooks that read what the program shows.
#include "platform/core/cross_process.h"
#include "platform/core/dropped_files.h"
#include "platform/core/focus.h"
#include "platform/core/menus.h"
#include "platform/core/window_table.h"
#include "platform/testing.h"

namespace platform::testing {

using namespace detail;

namespace {

MenuItemState StateOf(HMENU menu, UINT item, UINT flags) {
  MenuItemState state;
  UINT bits = GetMenuState(menu, item, flags);
  if (bits == 0xFFFFFFFF) return state;
  state.exists = true;
  state.enabled = (bits & (MF_GRAYED | MF_DISABLED)) == 0;
  state.checked = (bits & MF_CHECKED) != 0;
  char text[256];
  GetMenuStringA(menu, item, text, sizeof text, flags);
  state.text = text;
  return state;
}

}  // namespace

MenuItemState MenuItem(HWND window, UINT id) { return StateOf(GetMenu(window), id, MF_BYCOMMAND); }

MenuItemState MenuBarItem(HWND window, int position) {
  if (position < 0) return {};
  return StateOf(GetMenu(window), static_cast<UINT>(position), MF_BYPOSITION);
}

std::string WindowText(HWND handle) {
  Window* window = FindWindowObject(handle);
  return window != nullptr ? window->text : std::string{};
}

HWND FindDialog(const std::string& caption) {
  for (HWND handle : TopLevelWindows()) {
    Window* window = FindWindowObject(handle);
    if (KindOf(*window) == ControlKind::Dialog && window->text == caption && !window->destroying) return handle;
  }
  return nullptr;
}

HWND ActiveDialog() {
  Window* window = FindWindowObject(GetActiveWindow());
  return window != nullptr && KindOf(*window) == ControlKind::Dialog ? window->handle : nullptr;
}

HCURSOR CurrentCursor() { return GetCursor(); }

int RaiseCount(HWND window) { return detail::RaiseCount(window); }

int LiveDrops() { return detail::LiveDrops(); }

void UseWindowRegistry(const std::string& directory) { SetWindowRegistryDirectory(directory); }

}  // namespace platform::testing
