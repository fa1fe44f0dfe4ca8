// What the built-in controls share: notifying the parent and mnemonics.
#include "platform/core/controls.h"
#include "platform/core/window_table.h"

namespace platform::detail {

void NotifyParent(HWND control, WORD code) {
  Window* window = FindWindowObject(control);
  // A control without a parent has nobody to tell, and the code is dropped.
  if (window == nullptr || window->parent == nullptr) return;
  SendMessageA(window->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(window->id), code),
               reinterpret_cast<LPARAM>(control));
}

char MnemonicOf(const char* text) {
  if (text == nullptr) return 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c != '&') continue;
    // A doubled '&' stands for a literal one and is skipped as a pair: "Save && E&xit" gives 'x'.
    // An '&' at the very end gives 0, the terminator.
    if (c[1] == '&') {
      ++c;
      continue;
    }
    char letter = c[1];
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    return letter;
  }
  return 0;
}

}  // namespace platform::detail
