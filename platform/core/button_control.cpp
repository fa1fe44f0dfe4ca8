// The BUTTON class: push and default push buttons, check boxes, automatic
// radio buttons (one checked per group) and group boxes.
#include "platform/core/controls.h"
#include "platform/core/ui.h"
#include "platform/core/window_table.h"

namespace platform::detail {
namespace {

DWORD TypeOf(const Window& window) { return window.style & BS_TYPEMASK; }

// Both radio types can hold a check, but a click changes only the automatic one; a plain
// BS_RADIOBUTTON changes through BM_SETCHECK.
bool IsRadio(const Window& window) { return TypeOf(window) == BS_AUTORADIOBUTTON || TypeOf(window) == BS_RADIOBUTTON; }
bool IsCheckable(const Window& window) {
  DWORD type = TypeOf(window);
  return IsRadio(window) || type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

void SetCheck(HWND handle, UINT check) {
  Window* window = FindWindowObject(handle);
  // An unchanged state returns early, so the screen is told only about real changes.
  if (window == nullptr || !IsCheckable(*window) || window->button.check == check) return;
  window->button.check = check;
  CurrentUi().ControlChanged(handle);
}

// The other automatic radio buttons of the button's group lose their check.
void UncheckGroup(HWND button) {
  Window* window = FindWindowObject(button);
  if (window == nullptr || window->parent == nullptr) return;
  std::vector<HWND> siblings = ChildWindows(window->parent);
  std::size_t self = 0;
  while (self < siblings.size() && siblings[self] != button) ++self;
  // A group starts at the nearest sibling at or before the button with WS_GROUP, or at the first
  // child, and runs up to the next WS_GROUP. With WS_GROUP on children 0 and 3 of five, a click on
  // child 1 looks at 0 to 2.
  std::size_t first = self;
  while (first > 0 && (FindWindowObject(siblings[first])->style & WS_GROUP) == 0) --first;
  for (std::size_t i = first; i < siblings.size(); ++i) {
    Window* sibling = FindWindowObject(siblings[i]);
    if (i > first && (sibling->style & WS_GROUP)) break;
    // Other controls inside the group are passed over, and so are plain radio buttons.
    if (i != self && KindOf(*sibling) == ControlKind::Button && TypeOf(*sibling) == BS_AUTORADIOBUTTON)
      SetCheck(siblings[i], BST_UNCHECKED);
  }
}

LRESULT DialogCode(const Window& window) {
  switch (TypeOf(window)) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

}  // namespace

bool IsPushButton(HWND handle) {
  Window* window = FindWindowObject(handle);
  return window != nullptr && KindOf(*window) == ControlKind::Button &&
         (TypeOf(*window) == BS_PUSHBUTTON || TypeOf(*window) == BS_DEFPUSHBUTTON);
}

void ClickButton(HWND handle) {
  Window* window = FindWindowObject(handle);
  // Disabled, hidden and group box buttons ignore clicks, whether from the mouse, the space key or
  // BM_CLICK.
  if (window == nullptr || KindOf(*window) != ControlKind::Button || (window->style & WS_DISABLED) != 0 ||
      !IsWindowVisible(handle) || TypeOf(*window) == BS_GROUPBOX)
    return;
  if (window->style & WS_TABSTOP || IsRadio(*window)) SetFocus(handle);
  // Changing the focus can run the program's own handlers, which may destroy this button, so the
  // record is looked up again before use.
  window = FindWindowObject(handle);
  if (window == nullptr) return;
  switch (TypeOf(*window)) {
    // Any state other than checked, including an indeterminate one, turns into checked.
    case BS_AUTOCHECKBOX: SetCheck(handle, window->button.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTORADIOBUTTON:
      SetCheck(handle, BST_CHECKED);
      UncheckGroup(handle);
      break;
    default: break;
  }
  // Sent after the check state has changed, so a parent that asks with BM_GETCHECK sees the new
  // state. The parent may destroy the button in its handler; nothing here touches the record
  // afterwards.
  NotifyParent(handle, BN_CLICKED);
}

LRESULT ButtonProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  switch (message) {
    case WM_GETDLGCODE: return DialogCode(*window);
    case BM_GETCHECK: return IsCheckable(*window) ? window->button.check : BST_UNCHECKED;
    case BM_SETCHECK: SetCheck(handle, static_cast<UINT>(wParam)); return 0;
    case BM_GETSTATE:
      return (IsCheckable(*window) ? window->button.check : 0) | (GetFocus() == handle ? BST_FOCUS : 0) |
             (window->button.pushed ? 4 : 0);
    case BM_SETSTATE: window->button.pushed = wParam != 0; return 0;
    case BM_SETSTYLE:
      // Only the type bits are replaced; WS_GROUP, WS_TABSTOP and the other style bits survive.
      window->style = (window->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      CurrentUi().ControlChanged(handle);
      return 0;
    case BM_CLICK: ClickButton(handle); return 0;
    case WM_LBUTTONDOWN:
      window->button.pushed = true;
      return 0;
    case WM_LBUTTONUP:
      // A release counts as a click only after a press on this button. The flag is cleared before
      // ClickButton, since the window record may be gone when that returns.
      if (window->button.pushed) {
        window->button.pushed = false;
        ClickButton(handle);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) ClickButton(handle);
      return 0;
    default: return DefWindowProcA(handle, message, wParam, lParam);
  }
}

}  // namespace platform::detail
