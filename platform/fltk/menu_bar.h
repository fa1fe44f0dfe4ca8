// The FLTK menu bar of a window, rebuilt from the core's menu when it changes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

class Fl_Menu_Bar;

namespace platform::detail::fltk {

// A window's menu bar. While one of its menus is open, FLTK runs a loop of
// its own; the program's messages (timers, paint, posted ones) are
// dispatched from it, as the platform's menu loop does.
Fl_Menu_Bar* MakeMenuBar(int x, int y, int width, int height);
// A rebuild while a menu is open waits until it closes: the open menu shows
// the items it was opened with.
void RebuildMenuBar(HWND window);
// The menu bar wraps as the platform's does: the index among the bar's items
// where each line starts when the window's client is this wide.
std::vector<std::size_t> MenuLineStarts(HWND window, int width);
// Puts the items on their lines, one FLTK menu bar a line, for this width.
void ArrangeMenuBar(HWND window, int width);
// "Alt+F4", "Ctrl+O", "F1" as an FLTK shortcut; 0 when not understood.
int ShortcutOfAcceleratorText(const std::string& text);

}  // namespace platform::detail::fltk
