// Until windows exist in this backend, nothing has the keyboard focus.
#include "platform/user.h"

HWND GetFocus() { return nullptr; }

int GetClassNameA(HWND, LPSTR out, int outSize) {
  if (out != nullptr && outSize > 0) out[0] = '\0';
  return 0;
}
