// Test hooks for user input. Each posts what the screen would deliver, so it
// reaches the program through its own loop (or a modal one) in order.
#include "platform/core/controls.h"
#include "platform/core/dropped_files.h"
#include "platform/core/menus.h"
#include "platform/core/screen_input.h"
#include "platform/core/window_table.h"
#include "platform/testing.h"

namespace platform::testing {

using namespace detail;

namespace {

bool Usable(HWND handle) { return FindWindowObject(handle) != nullptr && IsWindowVisible(handle) && IsWindowEnabled(handle); }


}  // namespace

bool PressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  Window* window = FindWindowObject(button);
  if (window == nullptr || KindOf(*window) != ControlKind::Button || !Usable(button) ||
      !IsWindowEnabled(TopLevelOf(button)))
    return false;
  return PostMessageA(button, BM_CLICK, 0, 0) != FALSE;
}

bool TypeText(HWND window, const std::string& text) {
  if (!Usable(window)) return false;
  for (char character : text) PostMessageA(window, WM_CHAR, static_cast<unsigned char>(character), 1);
  return true;
}

bool PressKey(HWND window, UINT virtualKey, char character, bool shift, bool alt) {
  if (FindWindowObject(window) == nullptr) return false;
  PostKeyPress(window, virtualKey, character, shift, alt);
  return true;
}

bool Click(HWND window, int x, int y, bool right) {
  if (!Usable(window)) return false;
  LPARAM where = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
  PostMessageA(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, where);
  PostMessageA(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, where);
  return true;
}

bool SendMouseWheel(HWND window, int delta) {
  if (!Usable(window)) return false;
  POINT where{0, 0};
  ClientToScreen(window, &where);
  PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
               MAKELPARAM(static_cast<WORD>(where.x), static_cast<WORD>(where.y)));
  return true;
}

bool SelectListItem(HWND listBox, int index, bool doubleClick) {
  Window* window = FindWindowObject(listBox);
  if (window == nullptr || KindOf(*window) != ControlKind::ListBox || !Usable(listBox)) return false;
  if (index < 0 || index >= static_cast<int>(window->list.items.size())) return false;
  return PostMessageA(listBox, kMsgUserSelect, static_cast<WPARAM>(index), doubleClick ? 1 : 0) != FALSE;
}

bool ChooseMenuItem(HWND window, UINT id) { return ChooseMenuCommand(window, id); }

bool DropFiles(HWND window, std::vector<std::string> paths, POINT at) {
  return DeliverDroppedFiles(window, paths, at);
}

bool CloseByUser(HWND handle) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || !IsTopLevel(*window) || (window->style & WS_SYSMENU) == 0 ||
      (window->style & WS_DISABLED))
    return false;
  return PostMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
}

bool MinimiseByUser(HWND handle) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || !IsTopLevel(*window)) return false;
  return PostMessageA(handle, WM_SYSCOMMAND, SC_MINIMIZE, 0) != FALSE;
}

bool RestoreByUser(HWND handle) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || !IsTopLevel(*window)) return false;
  return PostMessageA(handle, WM_SYSCOMMAND, SC_RESTORE, 0) != FALSE;
}

bool ActivateByUser(HWND handle) {
  HWND top = TopLevelOf(handle);
  if (!Usable(top)) return false;
  return PostMessageA(top, kMsgUserActivate, 0, 0) != FALSE;
}

}  // namespace platform::testing
