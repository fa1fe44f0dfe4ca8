// Window geometry: the non-client frame that the system metrics describe,
// client rectangles, and moving and sizing with the messages that follow.
#pragma once

#include "platform/core/backend_seam.h"
#include "platform/core/window_table.h"

namespace platform::detail {

// The non-client frame of a window of this style: borders, caption and menu bar.
Frame NonClientFrame(DWORD style, DWORD exStyle, bool hasMenu);
// The window's rectangle on the screen.
RECT ScreenRectOf(const Window& window);
// Applies a new window rectangle (in the parent's coordinates), keeping the
// minimum size of captioned top-level windows, and sends WM_MOVE and WM_SIZE
// for what changed. notifyScreen = false when the change came from the screen.
void MoveWindowTo(HWND window, RECT rect, bool notifyScreen);
// After the frame changed (a menu bar came or went): resizes the surface and
// sends WM_SIZE when the client size is no longer `before`.
void ClientMayHaveChanged(HWND window, const RECT& before);

}  // namespace platform::detail
