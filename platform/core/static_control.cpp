// The STATIC class: labels and icons. A label's mnemonic moves the focus to
// the control after it (the dialog manager does that).
#include "platform/core/controls.h"
#include "platform/core/window_table.h"

namespace platform::detail {

LRESULT StaticProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProcA(handle, message, wParam, lParam);
  }
}

}  // namespace platform::detail
