// The core's windows and classes: what each window is, and the table that
// turns handles into windows. A handle is never reused, so a stale handle
// finds nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/user.h"

namespace platform::detail {

enum class ControlKind { Custom, Button, Edit, Static, ListBox, Dialog };

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;  // "#n" for a numbered menu; empty for none
  int windowExtra = 0;
  ControlKind kind = ControlKind::Custom;
  bool builtIn = false;
};

struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
};

struct EditState {
  std::size_t limit = 30000;
  std::size_t selStart = 0;
  std::size_t selEnd = 0;
};

// The last change of a list box's rows, so a screen that saw the rows just
// before it follows with one step instead of comparing every row.
struct ListBoxEdit {
  enum class Kind : std::uint8_t { Inserted, Deleted, Replaced };
  Kind kind = Kind::Replaced;
  int index = 0;
};

struct ListBoxState {
  std::vector<std::string> items;
  int selected = -1;
  unsigned long revision = 0;  // counts the changes of the rows
  ListBoxEdit lastEdit;
};

struct DialogState {
  DLGPROC proc = nullptr;
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  HWND savedFocus = nullptr;
  LONG_PTR msgResult = 0;
  LONG_PTR user = 0;
  int defaultId = -1;  // -1: the first default push button
  bool* loopDone = nullptr;      // the modal loop that waits for EndDialog
  INT_PTR* loopResult = nullptr;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<const WindowClass> windowClass;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // in the parent's client coordinates; on the screen for top-level windows
  std::string text;
  HWND parent = nullptr;  // for WS_CHILD windows
  HWND owner = nullptr;   // for owned top-level windows
  int id = 0;
  HMENU menu = nullptr;
  HINSTANCE instance = nullptr;
  bool iconic = false;
  bool fullScreen = false;
  RECT placement{};  // where a full-screen window goes back to
  bool invalid = false;
  bool eraseNeeded = false;
  RECT update{};  // client coordinates
  LONG_PTR userData = 0;
  std::vector<LONG_PTR> extra;
  bool destroying = false;
  bool created = false;  // WM_CREATE has returned
  ButtonState button;
  EditState edit;
  ListBoxState list;
  std::unique_ptr<DialogState> dialog;
  void* backend = nullptr;  // the backend's own record of the window
};

// Null for a handle that names no window (or a window of another process).
Window* FindWindowObject(HWND handle);
HWND NewWindowHandle();
Window& AddWindow(HWND handle);
void RemoveWindow(HWND handle);
// Every window of this process, in creation order.
std::vector<HWND> AllWindows();
std::vector<HWND> ChildWindows(HWND parent);
// The first window, in creation order, that the test accepts; no copies made.
HWND FirstWindowWhere(bool (*test)(const Window& window, void* context), void* context);
std::vector<HWND> TopLevelWindows();
HWND TopLevelOf(HWND window);
bool IsDescendantOrSelf(HWND ancestor, HWND window);
bool IsTopLevel(const Window& window);
ControlKind KindOf(const Window& window);

// Classes
std::shared_ptr<const WindowClass> FindClass(const char* name);
void ResetClasses();
// Drops every window without sending anything, for a test reset.
void DropAllWindows();

}  // namespace platform::detail
