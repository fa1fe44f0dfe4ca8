// Menus inside the core: their items, the window each menu bar belongs to,
// and the choice of an item by the user.
#pragma once

#include <string>
#include <vector>

#include "platform/core/backend_seam.h"  // Menu, MenuItem, FindMenu, ChooseMenuCommand
#include "platform/user.h"

namespace platform::detail {

void AttachMenu(HMENU menu, HWND window);
// The window whose menu bar holds the menu (directly or in a popup), or null.
HWND MenuBarWindow(HMENU menu);
void ResetMenus();

}  // namespace platform::detail
