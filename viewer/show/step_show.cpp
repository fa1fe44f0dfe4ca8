#include "viewer/show/step_show.h"

#include "platform/user.h"
#include "viewer/file_list/entries.h"
#include "viewer/identifiers.h"
#include "viewer/main_window/window_fit.h"
#include "viewer/show/load_entry.h"
#include "viewer/show/menus.h"
#include "viewer/state.h"

namespace {

void MoveToNextEntry(HWND window) {
  CurrentEntry = Direction > 0 ? NextEntry(CurrentEntry) : PreviousEntry(CurrentEntry);
  if (CurrentEntry != nullptr) return;
  PassCount += 1;
  if (Repetitions == -1 || PassCount < Repetitions) {
    CurrentEntry = Direction > 0 ? FirstEntry() : LastEntry();
  } else {
    Running = 0;
    UpdateMenus(window);
  }
}

}  // namespace

int StepShow(HWND window) {
  if (CurrentEntry != nullptr) {
    LoadCurrentEntry(window);  // a failure only shows its message
    // The message box of a failed read runs its own loop, which may have
    // stopped the show or emptied the list meanwhile.
    if (Running && CurrentEntry != nullptr) MoveToNextEntry(window);
  }
  CheckWindowFit(window);
  PostMessageA(window, ShowPictureMessage, 0, 0);
  return 1;
}
