// The main window's class and the window itself.
#pragma once

#include "platform/types.h"

// Registers "VistrelClass"; false when the platform refuses.
bool RegisterMainWindowClass();
// Creates the fixed-size window titled "Vistrel", half the screen in each
// direction, accepting dropped files; null when creation failed.
HWND CreateMainWindow();
