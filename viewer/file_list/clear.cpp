/*
 * Empties the file list on request and keeps the dialog's list box in step with it. A row number
 * is used directly as a position in the list, so the box is refilled after each deletion.
 */
#include "viewer/file_list/clear.h"

#include "platform/user.h"
#include "viewer/alerts.h"
#include "viewer/file_list/entries.h"
#include "viewer/identifiers.h"

int ClearList(HWND window) {
  if (!FileListEmpty() && !AskYes(window, kClearQuestion)) return 0;
  FreeAllEntries();
  return 1;
}

void FillFileListBox(HWND dialog) {
  SendDlgItemMessageA(dialog, kFileListBox, LB_RESETCONTENT, 0, 0);
  for (FileEntry* entry = FirstEntry(); entry != nullptr; entry = NextEntry(entry))
    SendDlgItemMessageA(dialog, kFileListBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->Name));
  EnableWindow(GetDlgItem(dialog, kDeleteButton), !FileListEmpty());
}

void DeleteSelectedEntry(HWND dialog) {
  LRESULT row = SendDlgItemMessageA(dialog, kFileListBox, LB_GETCURSEL, 0, 0);
  // With no row selected the list box answers LB_ERR, which is -1.
  if (row < 0) return;
  FileEntry* entry = EntryAt(static_cast<int>(row));
  if (entry == nullptr) return;
  DeleteEntry(entry);
  FillFileListBox(dialog);
}
