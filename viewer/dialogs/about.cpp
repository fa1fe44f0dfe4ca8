// Dialog 400 "About Vistrel".
#include "platform/user.h"
#include "viewer/dialogs/dialog_procedures.h"

INT_PTR AboutProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return 1;
  if (message != WM_COMMAND) return 0;
  int id = static_cast<short>(LOWORD(wParam));
  if (id != IDOK && id != IDCANCEL) return 0;
  EndDialog(dialog, id == IDOK ? 1 : 0);
  return 1;
}
