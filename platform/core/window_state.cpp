// Showing, enabling, activating and focusing windows. Activation belongs to
// top-level windows; the focus to a window of the active one.
#include <map>

#include "platform/core/cross_process.h"
#include "platform/core/dropped_files.h"
#include "platform/core/focus.h"
#include "platform/core/message_queue.h"
#include "platform/core/ui.h"
#include "platform/core/window_table.h"

namespace platform::detail {
namespace {

HWND focusWindow = nullptr;
HWND activeWindow = nullptr;
std::map<HWND, int> raises;

bool CanActivate(HWND handle) {
  Window* window = FindWindowObject(handle);
  return window != nullptr && !window->destroying && (window->style & WS_VISIBLE) != 0 &&
         (window->style & WS_DISABLED) == 0;
}

}  // namespace

void ForgetFocusWithin(HWND handle) {
  if (focusWindow != nullptr && IsDescendantOrSelf(handle, focusWindow)) focusWindow = nullptr;
  if (activeWindow == handle) activeWindow = nullptr;
}

void ActivateAfterLoss(HWND owner) {
  if (activeWindow != nullptr) return;
  if (owner != nullptr && CanActivate(owner)) {
    SetActiveWindow(owner);
    return;
  }
  std::vector<HWND> candidates = TopLevelWindows();
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    if (CanActivate(*it)) {
      SetActiveWindow(*it);
      return;
    }
  }
}

int RaiseCount(HWND window) {
  auto found = raises.find(window);
  return found == raises.end() ? 0 : found->second;
}

void ResetFocus() {
  focusWindow = nullptr;
  activeWindow = nullptr;
  raises.clear();
}

bool IsWindowPaletteForeground(HWND window) {
  return activeWindow != nullptr && window != nullptr && TopLevelOf(window) == activeWindow;
}

void ForEachTopLevelWindow(void (*visit)(HWND window, void* context), void* context) {
  if (visit == nullptr) return;
  for (HWND window : TopLevelWindows()) visit(window, context);
}

}  // namespace platform::detail

using namespace platform::detail;

HWND GetFocus() { return FindWindowObject(focusWindow) != nullptr ? focusWindow : nullptr; }

HWND GetActiveWindow() { return FindWindowObject(activeWindow) != nullptr ? activeWindow : nullptr; }

HWND SetActiveWindow(HWND handle) {
  HWND top = TopLevelOf(handle);
  HWND old = GetActiveWindow();
  if (top == nullptr || top == old) return old;
  activeWindow = top;
  if (old != nullptr) {
    if (focusWindow != nullptr && IsDescendantOrSelf(old, focusWindow)) SetFocus(nullptr);
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(top));
  }
  if (activeWindow != top) return old;
  SendMessageA(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(top) ? 1 : 0), reinterpret_cast<LPARAM>(old));
  if (activeWindow == top) SendMessageA(top, WM_QUERYNEWPALETTE, 0, 0);
  return old;
}

HWND SetFocus(HWND handle) {
  HWND old = GetFocus();
  if (handle == nullptr) {
    focusWindow = nullptr;
    if (old != nullptr) SendMessageA(old, WM_KILLFOCUS, 0, 0);
    CurrentUi().FocusChanged(nullptr);
    return old;
  }
  Window* window = FindWindowObject(handle);
  if (window == nullptr || (window->style & WS_DISABLED) != 0) return nullptr;
  HWND top = TopLevelOf(handle);
  Window* topWindow = FindWindowObject(top);
  if ((topWindow->style & WS_VISIBLE) == 0) {
    // A hidden dialog takes the focus when it is shown and activated.
    if (topWindow->dialog) topWindow->dialog->savedFocus = handle;
    return old;
  }
  if (top != GetActiveWindow()) SetActiveWindow(top);
  if (FindWindowObject(handle) == nullptr) return old;
  old = GetFocus();
  if (old == handle) return old;
  focusWindow = handle;
  if (old != nullptr) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
  if (focusWindow != handle) return old;
  SendMessageA(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  CurrentUi().FocusChanged(handle);
  return old;
}

BOOL ShowWindow(HWND handle, int command) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return FALSE;
  BOOL wasVisible = (window->style & WS_VISIBLE) != 0;
  bool topLevel = IsTopLevel(*window);
  if (command == SW_HIDE) {
    if (!wasVisible) return FALSE;
    SendMessageA(handle, WM_SHOWWINDOW, FALSE, 0);
    if ((window = FindWindowObject(handle)) == nullptr) return wasVisible;
    window->style &= ~WS_VISIBLE;
    if (focusWindow != nullptr && IsDescendantOrSelf(handle, focusWindow)) SetFocus(nullptr);
    CurrentUi().WindowShown(handle);
    if (activeWindow == handle) {
      activeWindow = nullptr;
      SendMessageA(handle, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
      ActivateAfterLoss(FindWindowObject(handle) ? FindWindowObject(handle)->owner : nullptr);
    }
    return wasVisible;
  }
  bool minimise = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
  bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOWDEFAULT ||
                 command == SW_SHOWNOACTIVATE || command == SW_SHOWMAXIMIZED;
  bool activate = topLevel && (command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_RESTORE ||
                               command == SW_SHOWDEFAULT || command == SW_SHOWMAXIMIZED ||
                               command == SW_SHOWMINIMIZED);
  if (!wasVisible) {
    SendMessageA(handle, WM_SHOWWINDOW, TRUE, 0);
    if ((window = FindWindowObject(handle)) == nullptr) return FALSE;
    window->style |= WS_VISIBLE;
    MarkInvalid(handle, nullptr, true);
  }
  bool iconicChanged = (minimise && !window->iconic) || (restore && window->iconic);
  if (iconicChanged) {
    window->iconic = minimise;
    if (!minimise) MarkInvalid(handle, nullptr, true);
  }
  if (!wasVisible || iconicChanged) CurrentUi().WindowShown(handle);
  if (iconicChanged) {
    // A minimised window keeps its client size, so what it showed survives the minimising.
    RECT client;
    GetClientRect(handle, &client);
    SendMessageA(handle, WM_SIZE, minimise ? SIZE_MINIMIZED : SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  }
  if (command == SW_MINIMIZE && activeWindow == handle) {
    activeWindow = nullptr;
    SendMessageA(handle, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
    ActivateAfterLoss(nullptr);
    if (activeWindow == nullptr) activeWindow = handle;  // nothing else to take it
  } else if (activate && FindWindowObject(handle) != nullptr && (window->style & WS_DISABLED) == 0) {
    SetActiveWindow(handle);
  }
  return wasVisible;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return FALSE;
  BOOL wasDisabled = (window->style & WS_DISABLED) != 0;
  if ((enable != FALSE) == !wasDisabled) return wasDisabled;
  if (enable) {
    window->style &= ~WS_DISABLED;
  } else {
    window->style |= WS_DISABLED;
    if (focusWindow != nullptr && IsDescendantOrSelf(handle, focusWindow)) SetFocus(nullptr);
  }
  CurrentUi().WindowEnabled(handle);
  SendMessageA(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
  if (enable) DeliverHeldDrops(handle);
  return wasDisabled;
}

BOOL BringWindowToTop(HWND handle) {
  if (IsRemoteWindow(handle)) return RaiseRemoteWindow(handle) ? TRUE : FALSE;
  HWND top = TopLevelOf(handle);
  if (top == nullptr) return FALSE;
  ++raises[top];
  if (CanActivate(top)) SetActiveWindow(top);
  CurrentUi().WindowRaised(top);
  return TRUE;
}

BOOL SetForegroundWindow(HWND handle) { return BringWindowToTop(handle); }
