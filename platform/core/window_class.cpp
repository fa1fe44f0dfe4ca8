// Window classes: the program's own, registered once each, and the built-in
// control and dialog classes. Names match without regard to case.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/controls.h"
#include "platform/core/cross_process.h"
#include "platform/core/window_table.h"
#include "platform/kernel.h"
#include "platform/kernel/ascii_case.h"

namespace platform::detail {
namespace {

// A class background may be a colour index plus one in place of a real brush. The added one keeps
// index 0 apart from a null brush: COLOR_WINDOW, 5, becomes 6.
HBRUSH SysColorBrush(int index) { return reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(index + 1)); }

std::shared_ptr<const WindowClass> BuiltIn(const char* name, WNDPROC proc, ControlKind kind, int colour) {
  auto windowClass = std::make_shared<WindowClass>();
  windowClass->name = name;
  windowClass->proc = proc;
  windowClass->kind = kind;
  windowClass->builtIn = true;
  windowClass->background = SysColorBrush(colour);
  windowClass->cursor = LoadCursorA(nullptr, kind == ControlKind::Edit ? IDC_IBEAM : IDC_ARROW);
  return windowClass;
}

// Holds only the classes the program registered. The entries are shared pointers, so a window
// created from one can keep its class alive independently of this list.
std::vector<std::shared_ptr<const WindowClass>>& Classes() {
  static std::vector<std::shared_ptr<const WindowClass>> classes;
  return classes;
}

// Built on the first call, which is also when the cursors are loaded. ResetClasses leaves this
// list as it is.
const std::vector<std::shared_ptr<const WindowClass>>& BuiltInClasses() {
  static const std::vector<std::shared_ptr<const WindowClass>> builtIn = {
      BuiltIn("BUTTON", ButtonProc, ControlKind::Button, COLOR_BTNFACE),
      BuiltIn("EDIT", EditProc, ControlKind::Edit, COLOR_WINDOW),
      BuiltIn("STATIC", StaticProc, ControlKind::Static, COLOR_BTNFACE),
      BuiltIn("LISTBOX", ListBoxProc, ControlKind::ListBox, COLOR_WINDOW),
      BuiltIn("#32770", DefDlgProcA, ControlKind::Dialog, COLOR_BTNFACE),
  };
  return builtIn;
}

// Turns a name that may be a number in pointer form into text: 100 becomes "#100", and null
// becomes empty. The copy means the caller's string need not outlive the registration.
std::string ResourceText(LPCSTR name) {
  if (name == nullptr) return {};
  if (IS_INTRESOURCE(name)) return std::string("#").append(std::to_string(reinterpret_cast<UINT_PTR>(name)));
  return name;
}

}  // namespace

// The program's classes are searched before the built-in ones, so a program that registers its own
// "button" gets that one from then on. A null or numeric name finds nothing, as classes are not
// looked up by atom here.
std::shared_ptr<const WindowClass> FindClass(const char* name) {
  if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
  for (const auto& windowClass : Classes())
    if (EqualsIgnoringCase(windowClass->name, name)) return windowClass;
  for (const auto& windowClass : BuiltInClasses())
    if (EqualsIgnoringCase(windowClass->name, name)) return windowClass;
  return nullptr;
}

void ResetClasses() { Classes().clear(); }

}  // namespace platform::detail

using namespace platform::detail;

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  // The numeric-name test has to come before the first character is read, because such a pointer
  // holds a number and not an address. Extra window bytes may range from 0 to 4096.
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr || IS_INTRESOURCE(windowClass->lpszClassName) ||
      windowClass->lpszClassName[0] == '\0' || windowClass->lpfnWndProc == nullptr || windowClass->cbWndExtra < 0 ||
      windowClass->cbWndExtra > 4096) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Only the program's own classes count as duplicates; the name of a built-in class may be
  // registered again.
  for (const auto& existing : Classes()) {
    if (EqualsIgnoringCase(existing->name, windowClass->lpszClassName)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto added = std::make_shared<WindowClass>();
  added->name = windowClass->lpszClassName;
  added->style = windowClass->style;
  added->proc = windowClass->lpfnWndProc;
  added->instance = windowClass->hInstance;
  added->icon = windowClass->hIcon;
  added->cursor = windowClass->hCursor;
  added->background = windowClass->hbrBackground;
  added->menuName = ResourceText(windowClass->lpszMenuName);
  added->windowExtra = windowClass->cbWndExtra;
  Classes().push_back(added);
  // Atoms of registered classes start where the platform's do.
  return static_cast<ATOM>(0xC000 + Classes().size());
}

// Works on the program's list alone, so naming a built-in class returns FALSE unless the program
// registered one of that name.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  auto& classes = Classes();
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (className != nullptr && !IS_INTRESOURCE(className) && EqualsIgnoringCase((*it)->name, className)) {
      // Use is judged by the class object and not its name, so windows of a built-in class with
      // the same name do not block the removal.
      for (HWND handle : AllWindows())
        if (FindWindowObject(handle)->windowClass == *it) return FALSE;  // still in use
      // Erasing invalidates the iterator, so the loop must end here.
      classes.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

int GetClassNameA(HWND handle, LPSTR out, int outSize) {
  if (out == nullptr || outSize <= 0) return 0;
  out[0] = '\0';
  Window* window = FindWindowObject(handle);
  std::string remoteClass;
  // Asked only when the handle is not in this program's table, since the window may belong to
  // another process.
  if (window == nullptr && RemoteWindowText(handle, nullptr, &remoteClass)) {
    // The text is cut to fit with its terminator, and the length is measured afterwards because
    // snprintf returns the uncut one: "LISTBOX" into 5 bytes gives "LIST" and 4.
    std::snprintf(out, static_cast<std::size_t>(outSize), "%s", remoteClass.c_str());
    return static_cast<int>(std::strlen(out));
  }
  if (window == nullptr || !window->windowClass) return 0;
  std::snprintf(out, static_cast<std::size_t>(outSize), "%s", window->windowClass->name.c_str());
  return static_cast<int>(std::strlen(out));
}
