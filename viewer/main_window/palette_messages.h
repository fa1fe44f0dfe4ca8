// Realising the window's palette when it comes to the foreground or when
// another window changed the system palette.
#pragma once

#include "platform/types.h"

// Selects and realises the window palette in the window's DC and selects the
// previous palette back; when entries were remapped and the window is not
// minimised, repaints from the off-screen copy. The count of remapped entries.
LRESULT RealizeWindowPalette(HWND window);
