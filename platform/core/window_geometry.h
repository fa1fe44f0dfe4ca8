// Window geometry: the non-client frame that the system metrics describe,
// client rectangles, and moving and sizing with the messages that follow.
#pragma once

#include "platform/core/window_table.h"

namespace platform::detail {

struct Frame {
  int left, top, right, bottom;
};

// The non-client frame of a window of this style: borders, caption and menu bar.
Frame NonClientFrame(DWORD style, DWORD exStyle, bool hasMenu);
Frame NonClientFrameOf(const Window& window);
bool HasMenuBar(const Window& window);
// The menu bar's height: a line for each row its items wrap onto at the
// window's width (as AdjustWindowRectEx knows nothing of, so a program that
// fits its client checks GetClientRect afterwards).
int MenuBarHeightOf(const Window& window);
// The client area in client coordinates: (0, 0) to its size.
RECT ClientRectOf(const Window& window);
// The window's rectangle on the screen.
RECT ScreenRectOf(const Window& window);
POINT ClientOriginOnScreen(const Window& window);
// Applies a new window rectangle (in the parent's coordinates), keeping the
// minimum size of captioned top-level windows, and sends WM_MOVE and WM_SIZE
// for what changed. notifyScreen = false when the change came from the screen.
void MoveWindowTo(HWND window, RECT rect, bool notifyScreen);
// After the frame changed (a menu bar came or went): resizes the surface and
// sends WM_SIZE when the client size is no longer `before`.
void ClientMayHaveChanged(HWND window, const RECT& before);

}  // namespace platform::detail
