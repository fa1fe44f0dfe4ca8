// Message boxes: modal over their owner, which stays disabled until the box
// is answered; the backend shows the box and collects the answer.
#include "platform/core/modal_owner.h"
#include "platform/core/ui.h"
#include "platform/user.h"

using namespace platform::detail;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  ModalOwner modal(owner);
  return CurrentUi().RunMessageBox(owner, text != nullptr ? text : "", caption != nullptr ? caption : "Error", style);
}
