// Menus inside the core: their items, the window each menu bar belongs to,
// and the choice of an item by the user.
#pragma once

#include <string>
#include <vector>

#include "platform/user.h"

namespace platform::detail {

struct MenuItem {
  std::string text;
  UINT id = 0;
  UINT state = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED
  bool separator = false;
  HMENU popup = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
  HWND window = nullptr;  // the window whose menu bar this is
  HMENU parent = nullptr;
};

Menu* FindMenu(HMENU menu);
void AttachMenu(HMENU menu, HWND window);
// The window whose menu bar holds the menu (directly or in a popup), or null.
HWND MenuBarWindow(HMENU menu);
// Posts WM_COMMAND for the item when it and every popup on its way are enabled.
bool ChooseMenuCommand(HWND window, UINT id);
void ResetMenus();

}  // namespace platform::detail
