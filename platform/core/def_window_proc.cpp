// What a window does with a message its procedure passes on.
#include <cstring>

#include "platform/core/controls.h"
#include "platform/core/cross_process.h"
#include "platform/core/screen_input.h"
#include "platform/core/ui.h"
#include "platform/core/window_table.h"
#include "platform/gdi.h"
#include "platform/shell.h"

namespace platform::detail {

// Carries out the default effect of each message that a window procedure passes on, and returns 0
// for messages it does not know. Text messages read and write the window object's own text, and a
// change goes on to the UI and, for a created top-level window, to the registry other processes
// search. Closing runs in stages, from key to system command to WM_CLOSE to DestroyWindow, so a
// program can step in at each one.
void ApplyScreenGeometry(HWND window);

namespace {

void StoreText(HWND handle, const char* text) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  window->text = text != nullptr ? text : "";
  CurrentUi().WindowTextChanged(handle);
  // A child, or a window not yet marked as created, is stored but not published.
  if (IsTopLevel(*window) && window->created) PublishTopLevel(handle);
}

LRESULT CopyText(HWND handle, WPARAM size, LPARAM out) {
  Window* window = FindWindowObject(handle);
  char* buffer = reinterpret_cast<char*>(out);
  if (window == nullptr || buffer == nullptr || size == 0) return 0;
  // One byte is kept back for the terminator: "Hello" with size 4 copies 3 characters, writes
  // "Hel" and returns 3.
  std::size_t kept = std::min<std::size_t>(window->text.size(), size - 1);
  std::memcpy(buffer, window->text.data(), kept);
  buffer[kept] = '\0';
  return static_cast<LRESULT>(kept);
}

LRESULT EraseBackground(HWND handle, HDC dc) {
  Window* window = FindWindowObject(handle);
  // The result 0 tells the sender that the background was not erased.
  if (window == nullptr || !window->windowClass || window->windowClass->background == nullptr) return 0;
  RECT client;
  GetClientRect(handle, &client);
  FillRect(dc, &client, window->windowClass->background);
  return 1;
}

void RaiseOnRequest(HWND handle) {
  // A minimized window is restored first, since raising alone would leave it iconic.
  if (IsIconic(handle)) ShowWindow(handle, SW_RESTORE);
  BringWindowToTop(handle);
}

}  // namespace
}  // namespace platform::detail

using namespace platform::detail;

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (create != nullptr) StoreText(handle, create->lpszName);
      return TRUE;
    }
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved for the system, so 0xF063 must still
      // match SC_CLOSE (0xF060).
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(handle, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(handle, SW_MINIMIZE); break;
        case SC_RESTORE: ShowWindow(handle, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4, the platform's close key.
      if (wParam == VK_F4) {
        Window* window = FindWindowObject(handle);
        // Posted, not sent, so the window is closed only after this key message has returned.
        if (window != nullptr && IsTopLevel(*window)) PostMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SETTEXT: StoreText(handle, reinterpret_cast<const char*>(lParam)); return TRUE;
    case WM_GETTEXT: return CopyText(handle, wParam, lParam);
    case WM_GETTEXTLENGTH: {
      Window* window = FindWindowObject(handle);
      return window != nullptr ? static_cast<LRESULT>(window->text.size()) : 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Nothing is drawn, but the BeginPaint and EndPaint pair marks the area as painted; without
      // it the paint request would stay open.
      BeginPaint(handle, &paint);
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return EraseBackground(handle, reinterpret_cast<HDC>(wParam));
    case WM_ACTIVATE:
      // The high word is nonzero for a minimized window, which gets no keyboard focus.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) SetFocus(handle);
      return 0;
    case WM_DROPFILES:
      // Not taken by the program: the names are released here.
      DragFinish(reinterpret_cast<HDROP>(wParam));
      return 0;
    case kMsgUserFocus:
      // Checked on arrival, because the window may have been disabled since the message was
      // queued.
      if (IsWindowEnabled(handle)) SetFocus(handle);
      return 0;
    case kMsgUserActivate:
      if (IsWindowEnabled(handle)) SetActiveWindow(handle);
      return 0;
    case kMsgRaise: RaiseOnRequest(handle); return 0;
    case kMsgScreenGeometry: ApplyScreenGeometry(handle); return 0;
    default: return 0;
  }
}
