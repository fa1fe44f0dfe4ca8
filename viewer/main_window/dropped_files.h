// Files dropped on the window join the list (and a running show).
#pragma once

#include "platform/types.h"

// Adds each dropped name in order with AddName, stopping at the first that
// fails; a name longer than the 259 characters of a full name is refused.
void AddDroppedFiles(HWND window, HDROP drop);
