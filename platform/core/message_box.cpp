// Message boxes: modal over their owner, which stays disabled until the box
// is answered; the backend shows the box and collects the answer.
#include <string>

#include "platform/core/ui.h"
#include "platform/core/window_table.h"
#include "platform/user.h"

using namespace platform::detail;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  HWND top = TopLevelOf(owner);
  HWND focus = GetFocus();
  bool disabled = top != nullptr && IsWindowEnabled(top);
  if (disabled) EnableWindow(top, FALSE);
  int answer = CurrentUi().RunMessageBox(owner, text != nullptr ? text : "", caption != nullptr ? caption : "Error",
                                         style);
  if (disabled && IsWindow(top)) {
    EnableWindow(top, TRUE);
    if (focus != nullptr && IsWindow(focus) && IsChild(top, focus))
      SetFocus(focus);
    else if (focus == top || GetActiveWindow() == nullptr)
      SetFocus(top);
  }
  return answer;
}
