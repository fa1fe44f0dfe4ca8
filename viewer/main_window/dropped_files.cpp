/*
 * Adds the names of one drop to the file list until one is refused; the drop is released and the
 * menus updated in either case.
 */
#include "viewer/main_window/dropped_files.h"

#include "platform/shell.h"
#include "viewer/alerts.h"
#include "viewer/file_list/add_name.h"
#include "viewer/file_list/file_entry.h"
#include "viewer/show/menus.h"

void AddDroppedFiles(HWND window, HDROP drop) {
  UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT index = 0; index < count; ++index) {
    // The length leaves out the terminating null, so it must be below kWorkNameSize for the name
    // to fit.
    if (DragQueryFileA(drop, index, nullptr, 0) >= static_cast<UINT>(kWorkNameSize)) {
      ShowError(window, kNameTooLong);
      break;
    }
    char name[kWorkNameSize] = {};
    DragQueryFileA(drop, index, name, sizeof name);
    if (!AddName(window, name)) break;
  }
  DragFinish(drop);
  UpdateMenus(window);
}
