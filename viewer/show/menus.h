// Which menu items the show's state allows.
#pragma once

#include "platform/types.h"

// Enables and greys the List items and the File, Options and Help popups for
// the state (running; not running with an empty or a filled list) and redraws
// the menu bar. Does nothing before the main window exists (null window).
void UpdateMenus(HWND window);
