/*
 * Computes window, client and screen rectangles and carries out moves, resizes and full-screen
 * switches. A window stores only its outer rectangle, relative to its parent's client area for a
 * child; client size and screen position are derived from it through the frame on each query.
 * Changes follow one order: store the rectangle, resize the surface and invalidate if the client
 * size differs, tell the Ui, then send WM_MOVE and WM_SIZE. Those messages run program code that
 * may destroy the window, so it is looked up again between them.
 */
#include "platform/core/window_geometry.h"

#include <algorithm>

#include "platform/core/message_queue.h"
#include "platform/core/ui.h"
#include "platform/core/window_surface.h"

namespace platform::detail {

// Works from styles alone and counts a menu as one line. With a caption and a menu the top is 20 +
// 20 = 40 and the other sides are 1.
Frame NonClientFrame(DWORD style, DWORD exStyle, bool hasMenu) {
  bool border = (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) != 0 ||
                (exStyle & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE)) != 0;
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain
  // border is not a caption.
  bool caption = (style & WS_CAPTION) == WS_CAPTION;
  int side = border ? GetSystemMetrics(SM_CXBORDER) : 0;
  int edge = border ? GetSystemMetrics(SM_CYBORDER) : 0;
  // The caption includes the top border line.
  Frame frame{side, caption ? GetSystemMetrics(SM_CYCAPTION) : edge, side, edge};
  if (hasMenu) frame.top += GetSystemMetrics(SM_CYMENU);
  return frame;
}

bool HasMenuBar(const Window& window) { return window.menu != nullptr && IsTopLevel(window) && !window.fullScreen; }

// Takes the frame without a menu and adds the real bar height, because the bar of an existing
// window may wrap to several lines.
Frame NonClientFrameOf(const Window& window) {
  if (window.fullScreen) return Frame{0, 0, 0, 0};
  Frame frame = NonClientFrame(window.style, window.exStyle, false);
  frame.top += MenuBarHeightOf(window);
  return frame;
}

int MenuBarHeightOf(const Window& window) {
  if (!HasMenuBar(window)) return 0;
  // The bar's width must come from the frame without a menu: NonClientFrameOf calls this method,
  // so using it here would recurse without end.
  Frame frame = NonClientFrame(window.style, window.exStyle, false);
  int width = static_cast<int>(window.rect.right - window.rect.left) - frame.left - frame.right;
  // At least one line is counted whatever the Ui answers; two lines make 40 pixels.
  return GetSystemMetrics(SM_CYMENU) * std::max(1, CurrentUi().MenuBarLines(window.handle, std::max(0, width)));
}

// The result starts at 0, 0, so right and bottom are the client's width and height. A window
// smaller than its frame gets an empty client area, not a negative one.
RECT ClientRectOf(const Window& window) {
  Frame frame = NonClientFrameOf(window);
  int width = std::max(0, static_cast<int>(window.rect.right - window.rect.left) - frame.left - frame.right);
  int height = std::max(0, static_cast<int>(window.rect.bottom - window.rect.top) - frame.top - frame.bottom);
  return RECT{0, 0, width, height};
}

POINT ClientOriginOnScreen(const Window& window) {
  RECT screen = ScreenRectOf(window);
  Frame frame = NonClientFrameOf(window);
  return POINT{screen.left + frame.left, screen.top + frame.top};
}

// Recurses with ClientOriginOnScreen up the parent chain until a top-level window, whose rectangle
// is already in screen coordinates. A child at 10, 10 in a captioned parent at 100, 100 without a
// menu lands at 111, 130.
RECT ScreenRectOf(const Window& window) {
  RECT rect = window.rect;
  if (!IsTopLevel(window)) {
    if (Window* parent = FindWindowObject(window.parent)) {
      POINT origin = ClientOriginOnScreen(*parent);
      rect.left += origin.x;
      rect.right += origin.x;
      rect.top += origin.y;
      rect.bottom += origin.y;
    }
  }
  return rect;
}

// The rectangle is raised to the minimum size first, so the stored one may be larger than the one
// asked for. With notifyScreen false the Ui is not told, which keeps a move that came from the
// screen from being sent back to it.
void MoveWindowTo(HWND handle, RECT rect, bool notifyScreen) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  if (IsTopLevel(*window) && (window->style & WS_CAPTION) == WS_CAPTION) {
    rect.right = std::max<LONG>(rect.right, rect.left + GetSystemMetrics(SM_CXMIN));
    rect.bottom = std::max<LONG>(rect.bottom, rect.top + GetSystemMetrics(SM_CYMIN));
  }
  // An inverted rectangle collapses to zero size, so the stored edges are never in reverse order.
  rect.right = std::max(rect.right, rect.left);
  rect.bottom = std::max(rect.bottom, rect.top);
  // Must be read before the new rectangle is stored, or the comparison below would find no change.
  RECT oldClient = ClientRectOf(*window);
  bool moved = rect.left != window->rect.left || rect.top != window->rect.top;
  bool changed = moved || rect.right != window->rect.right || rect.bottom != window->rect.bottom;
  window->rect = rect;
  RECT client = ClientRectOf(*window);
  bool resized = client.right != oldClient.right || client.bottom != oldClient.bottom;
  if (resized) {
    // Done ahead of the messages, so a handler that draws already finds a surface of the new size.
    ResizeWindowSurface(handle, client.right, client.bottom);
    MarkInvalid(handle, nullptr, true);
  }
  if (changed && notifyScreen) CurrentUi().WindowMoved(handle);
  // Until creation has finished, the geometry is stored but the window procedure hears nothing of
  // it.
  if (!window->created) return;
  if (moved) {
    POINT origin = ClientOriginOnScreen(*window);
    // A child reports its client origin relative to the parent's client area, not to the screen.
    if (!IsTopLevel(*window)) origin = POINT{rect.left + NonClientFrameOf(*window).left, rect.top + NonClientFrameOf(*window).top};
    SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
  }
  if (resized) {
    window = FindWindowObject(handle);
    if (window == nullptr) return;
    WPARAM kind = window->iconic ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessageA(handle, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  }
}

// Serves changes that leave the outer rectangle alone but alter the frame, such as a menu bar
// appearing. The caller must pass the client rectangle taken before the change.
void ClientMayHaveChanged(HWND handle, const RECT& before) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  RECT client = ClientRectOf(*window);
  if (client.right == before.right && client.bottom == before.bottom) return;
  ResizeWindowSurface(handle, client.right, client.bottom);
  MarkInvalid(handle, nullptr, true);
  CurrentUi().WindowMoved(handle);
  if (window->created)
    SendMessageA(handle, WM_SIZE, window->iconic ? SIZE_MINIMIZED : SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
}

bool WindowExists(HWND window) { return FindWindowObject(window) != nullptr; }

bool WindowHasOwnDC(HWND handle) {
  Window* window = FindWindowObject(handle);
  return window != nullptr && window->windowClass && (window->windowClass->style & CS_OWNDC) != 0;
}

bool WindowClientSize(HWND handle, int* width, int* height) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return false;
  RECT client = ClientRectOf(*window);
  if (width != nullptr) *width = client.right;
  if (height != nullptr) *height = client.bottom;
  return true;
}

}  // namespace platform::detail

using namespace platform::detail;

BOOL GetClientRect(HWND handle, RECT* rect) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || rect == nullptr) return FALSE;
  *rect = ClientRectOf(*window);
  return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || rect == nullptr) return FALSE;
  *rect = ScreenRectOf(*window);
  return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* point) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || point == nullptr) return FALSE;
  POINT origin = ClientOriginOnScreen(*window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || point == nullptr) return FALSE;
  POINT origin = ClientOriginOnScreen(*window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// Grows a wished client area to the outer rectangle: 0, 0, 300, 200 with a caption and a menu
// becomes -1, -40, 301, 201. A child style never counts the menu, and a bar that wraps is not
// foreseen.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) return FALSE;
  Frame frame = NonClientFrame(style, exStyle, menu != FALSE && (style & WS_CHILD) == 0);
  rect->left -= frame.left;
  rect->top -= frame.top;
  rect->right += frame.right;
  rect->bottom += frame.bottom;
  return TRUE;
}

BOOL SetWindowPos(HWND handle, HWND, int x, int y, int width, int height, UINT flags) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return FALSE;
  // A full-screen window keeps covering the screen: the program's placement
  // is the one it goes back to.
  RECT& target = window->fullScreen ? window->placement : window->rect;
  RECT rect = target;
  if ((flags & SWP_NOMOVE) == 0) {
    // The far edges shift by the distance moved while left and top still hold the old values;
    // reversed, the shift would be zero. Moving left 10, right 110 to x 30 gives right 130.
    rect.right += x - rect.left;
    rect.bottom += y - rect.top;
    rect.left = x;
    rect.top = y;
  }
  // Comes after the move so that the size is measured from the new corner. A negative size counts
  // as zero.
  if ((flags & SWP_NOSIZE) == 0) {
    rect.right = rect.left + std::max(0, width);
    rect.bottom = rect.top + std::max(0, height);
  }
  if (window->fullScreen)
    target = rect;
  else
    MoveWindowTo(handle, rect, true);
  // Showing comes after the placement, so the window appears at its new position.
  if (flags & SWP_SHOWWINDOW) ShowWindow(handle, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(handle, SW_HIDE);
  return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
  return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL SetWindowFullScreen(HWND handle, BOOL on) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || !IsTopLevel(*window)) return FALSE;
  bool wanted = on != FALSE;
  // Also protects the saved placement: entering twice would otherwise overwrite it with the
  // screen-sized rectangle.
  if (window->fullScreen == wanted) return TRUE;
  RECT oldClient = ClientRectOf(*window);
  RECT rect;
  if (wanted) {
    window->placement = window->rect;
    int width = 0, height = 0;
    CurrentUi().ScreenSize(&width, &height);
    rect = RECT{0, 0, width, height};
  } else {
    rect = window->placement;
  }
  // Set before the client area is measured, because a full-screen window has no frame and no menu
  // bar; its client area is then the whole screen.
  window->fullScreen = wanted;
  // The screen follows through its own full-screen state, not a move.
  window->rect = rect;
  RECT client = ClientRectOf(*window);
  if (client.right != oldClient.right || client.bottom != oldClient.bottom) {
    ResizeWindowSurface(handle, client.right, client.bottom);
    MarkInvalid(handle, nullptr, true);
  }
  CurrentUi().WindowFullScreen(handle);
  if (window->created) {
    POINT origin = ClientOriginOnScreen(*window);
    SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    window = FindWindowObject(handle);
    // The switch itself is done by now, so a window destroyed by its WM_MOVE handler still counts
    // as success.
    if (window == nullptr) return TRUE;
    SendMessageA(handle, WM_SIZE, window->iconic ? SIZE_MINIMIZED : SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  }
  return TRUE;
}

BOOL IsWindowFullScreen(HWND handle) {
  Window* window = FindWindowObject(handle);
  return window != nullptr && window->fullScreen ? TRUE : FALSE;
}
