/*
 * Reads a picture file into the global CurrentPicture, freeing the old one first, so a failed read
 * leaves none.
 */
#include "viewer/show/load_entry.h"

#include <cstdint>

#include "platform/user.h"
#include "resio/load_picture.h"
#include "viewer/alerts.h"
#include "viewer/show/wait_cursor.h"
#include "viewer/state.h"

bool ReplaceCurrentPicture(char* name) {
  FreePicture(CurrentPicture);
  CurrentPicture = nullptr;
  std::int32_t status = 0;
  CurrentPicture = LoadPicture(name, &status);
  return CurrentPicture != nullptr;
}

int LoadCurrentEntry(HWND window) {
  WaitCursor wait;
  if (!ReplaceCurrentPicture(CurrentEntry->Name)) {
    // Given back before the message box; the destructor then does nothing more.
    wait.Restore();
    ShowError(window, kCannotLoadFile);
    return 0;
  }
  SetWindowTextA(window, CurrentEntry->Name);
  return 1;
}
