// FindWindowA: this process's top-level windows first, then those other
// processes of the user have published.
#include "platform/core/cross_process.h"
#include "platform/core/window_table.h"
#include "platform/kernel/ascii_case.h"

using namespace platform::detail;

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  if (className != nullptr && IS_INTRESOURCE(className)) return nullptr;
  for (HWND handle : TopLevelWindows()) {
    Window* window = FindWindowObject(handle);
    if (window->destroying || !window->created) continue;
    if (className != nullptr && !(window->windowClass && EqualsIgnoringCase(window->windowClass->name, className)))
      continue;
    if (windowName != nullptr && window->text != windowName) continue;
    return handle;
  }
  return FindRemoteWindow(className, windowName);
}
