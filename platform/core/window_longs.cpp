// Window values by index: styles, procedure, id, user data, dialog values and
// the class's extra bytes.
#include "platform/core/ui.h"
#include "platform/core/window_table.h"

using namespace platform::detail;

namespace {

LONG_PTR* DialogValue(Window& window, int index) {
  if (!window.dialog) return nullptr;
  switch (index) {
    case DWLP_MSGRESULT: return &window.dialog->msgResult;
    case DWLP_USER: return &window.dialog->user;
    default: return nullptr;
  }
}

LONG_PTR* ExtraValue(Window& window, int index) {
  if (index < 0 || index % static_cast<int>(sizeof(LONG_PTR)) != 0) return nullptr;
  std::size_t slot = static_cast<std::size_t>(index) / sizeof(LONG_PTR);
  if (!window.windowClass || static_cast<std::size_t>(index) + sizeof(LONG_PTR) >
                                 static_cast<std::size_t>(window.windowClass->windowExtra))
    return nullptr;
  return slot < window.extra.size() ? &window.extra[slot] : nullptr;
}

}  // namespace

LONG_PTR GetWindowLongPtrA(HWND handle, int index) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_ID: return window->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
    case GWLP_USERDATA: return window->userData;
    default: break;
  }
  if (index == DWLP_DLGPROC && window->dialog) return reinterpret_cast<LONG_PTR>(window->dialog->proc);
  if (LONG_PTR* value = DialogValue(*window, index)) return *value;
  if (LONG_PTR* value = ExtraValue(*window, index)) return *value;
  return 0;
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  LONG_PTR old = GetWindowLongPtrA(handle, index);
  switch (index) {
    case GWLP_WNDPROC:
      if (value != 0) window->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_ID: window->id = static_cast<int>(value); return old;
    case GWL_STYLE:
      // Visibility and enabling keep going through ShowWindow and EnableWindow.
      window->style = (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED)) |
                      (window->style & (WS_VISIBLE | WS_DISABLED));
      CurrentUi().ControlChanged(handle);
      return old;
    case GWL_EXSTYLE: window->exStyle = static_cast<DWORD>(value); return old;
    case GWLP_USERDATA: window->userData = value; return old;
    default: break;
  }
  if (index == DWLP_DLGPROC && window->dialog) {
    window->dialog->proc = reinterpret_cast<DLGPROC>(value);
    return old;
  }
  if (LONG_PTR* slot = DialogValue(*window, index)) {
    *slot = value;
    return old;
  }
  if (LONG_PTR* slot = ExtraValue(*window, index)) {
    *slot = value;
    return old;
  }
  return 0;
}
