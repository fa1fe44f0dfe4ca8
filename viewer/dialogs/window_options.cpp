// Dialog 200 "Window Options": the scale the next picture is drawn at.
#include "platform/user.h"
#include "viewer/dialogs/dialog_procedures.h"
#include "viewer/identifiers.h"
#include "viewer/state.h"

namespace {

void Accept(HWND dialog) {
  // The button ids must be consecutive, as the offset from the first is the scale: the first
  // button gives 1, the next 2. With no button checked, Scale keeps its value.
  for (int id = kActualSizeButton; id <= kQuarterSizeButton; ++id) {
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) {
      Scale = id - (kActualSizeButton - 1);
      break;
    }
  }
  EndDialog(dialog, 1);
}

}  // namespace

INT_PTR WindowOptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // The reverse of the mapping in Accept: Scale 1 selects kActualSizeButton itself.
    CheckRadioButton(dialog, kActualSizeButton, kQuarterSizeButton, kActualSizeButton - 1 + Scale);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  int id = static_cast<short>(LOWORD(wParam));
  if (id == IDOK) {
    Accept(dialog);
    return 1;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, 0);
    return 1;
  }
  if (id >= kActualSizeButton && id <= kQuarterSizeButton) {
    // Only the buttons change here; Scale waits for OK.
    CheckRadioButton(dialog, kActualSizeButton, kQuarterSizeButton, id);
    return 1;
  }
  return 0;
}
