// The FLTK menu bar of a window, rebuilt from the core's menu when it changes.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform::detail::fltk {

void RebuildMenuBar(HWND window);
// "Alt+F4", "Ctrl+O", "F1" as an FLTK shortcut; 0 when not understood.
int ShortcutOfAcceleratorText(const std::string& text);

}  // namespace platform::detail::fltk
