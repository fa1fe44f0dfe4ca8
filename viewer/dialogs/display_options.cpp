// Dialog 100 "Display Options": the show's repetitions and delay.
#include <cstdio>

#include "platform/user.h"
#include "viewer/arguments.h"
#include "viewer/dialogs/dialog_procedures.h"
#include "viewer/identifiers.h"
#include "viewer/state.h"

namespace {

// Both the typing limit and the read buffer come from this one number, so what a user can type
// fits the buffer with its terminator.
constexpr int kFieldLimit = 5;

void SetNumber(HWND dialog, int id, int value) {
  // Room for any 32-bit value: -2147483648 takes 11 characters and a terminator.
  char text[20];
  std::snprintf(text, sizeof text, "%d", value);
  SetDlgItemTextA(dialog, id, text);
}

// The first five characters of the field, read as atoi does.
int FieldValue(HWND dialog, int id) {
  char text[kFieldLimit + 1] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return DecimalValue(text);
}

void EnableCountField(HWND dialog, bool enable) { EnableWindow(GetDlgItem(dialog, kRepetitionsField), enable); }

void Open(HWND dialog) {
  SendDlgItemMessageA(dialog, kRepetitionsField, EM_LIMITTEXT, kFieldLimit, 0);
  SendDlgItemMessageA(dialog, kDelayField, EM_LIMITTEXT, kFieldLimit, 0);
  // A stored count of -1 means no limit. It is never shown as a number: the count field stays
  // unfilled and disabled, and the unlimited button is checked instead.
  bool unlimited = Repetitions == -1;
  if (!unlimited) SetNumber(dialog, kRepetitionsField, Repetitions);
  EnableCountField(dialog, !unlimited);
  CheckDlgButton(dialog, kUnlimitedButton, unlimited ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kSpecifyButton, unlimited ? BST_UNCHECKED : BST_CHECKED);
  SetNumber(dialog, kDelayField, Delay);
}

// Repetitions and Delay are written only here, on OK, so Cancel leaves both as they were. With the
// unlimited button checked, whatever the disabled count field still holds is ignored.
void Accept(HWND dialog) {
  if (IsDlgButtonChecked(dialog, kUnlimitedButton) == BST_CHECKED)
    Repetitions = -1;
  else
    Repetitions = FieldValue(dialog, kRepetitionsField);
  Delay = FieldValue(dialog, kDelayField);
  EndDialog(dialog, 1);
}

void ChooseCountKind(HWND dialog) {
  bool unlimited = IsDlgButtonChecked(dialog, kUnlimitedButton) == BST_CHECKED;
  EnableCountField(dialog, !unlimited);
  // The two buttons are kept exclusive by hand: the one that was not chosen is cleared. The count
  // field keeps its text while disabled, so switching back brings the number up again.
  CheckDlgButton(dialog, unlimited ? kSpecifyButton : kUnlimitedButton, BST_UNCHECKED);
}

}  // namespace

INT_PTR DisplayOptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    Open(dialog);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (static_cast<short>(LOWORD(wParam))) {
    case IDOK:
      Accept(dialog);
      return 1;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return 1;
    case kUnlimitedButton:
    case kSpecifyButton:
      ChooseCountKind(dialog);
      return 0;
    default:
      return 0;
  }
}
