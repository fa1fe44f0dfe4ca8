// Dialog 300 "File List": the list's names, with Delete.
#include "platform/user.h"
#include "viewer/dialogs/dialog_procedures.h"
#include "viewer/file_list/clear.h"
#include "viewer/identifiers.h"

INT_PTR FileListProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    FillFileListBox(dialog);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (static_cast<short>(LOWORD(wParam))) {
    case IDOK:
    case IDCANCEL:
      EndDialog(dialog, IDOK);
      break;
    case kDeleteButton:
      DeleteSelectedEntry(dialog);
      break;
    default:
      break;  // the list box's notifications among them
  }
  return 1;
}
