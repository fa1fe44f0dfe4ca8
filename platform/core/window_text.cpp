// Window texts go through WM_SETTEXT and WM_GETTEXT, so controls and
// dialogs can follow them; texts of other processes' windows come from the
// window registry.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/cross_process.h"
#include "platform/core/window_table.h"

using namespace platform::detail;

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (FindWindowObject(window) == nullptr) return FALSE;
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : "")) != 0;
}

int GetWindowTextA(HWND window, LPSTR out, int outSize) {
  if (out == nullptr || outSize <= 0) return 0;
  out[0] = '\0';
  if (FindWindowObject(window) == nullptr) {
    std::string title;
    if (!RemoteWindowText(window, &title, nullptr)) return 0;
    std::snprintf(out, static_cast<std::size_t>(outSize), "%s", title.c_str());
    return static_cast<int>(std::strlen(out));
  }
  return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(outSize), reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLengthA(HWND window) {
  if (FindWindowObject(window) == nullptr) {
    std::string title;
    return RemoteWindowText(window, &title, nullptr) ? static_cast<int>(title.size()) : 0;
  }
  return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}
