/*
 * Tears down the windows and then resets the state of each part of the core in turn. The screen
 * and the surfaces are released window by window while the window table still exists; only then is
 * the table dropped.
 */
#include "platform/core/core_reset.h"

#include "platform/core/cross_process.h"
#include "platform/core/dropped_files.h"
#include "platform/core/file_dialogs.h"
#include "platform/core/focus.h"
#include "platform/core/menus.h"
#include "platform/core/ui.h"
#include "platform/core/message_queue.h"
#include "platform/core/window_surface.h"
#include "platform/core/window_table.h"

namespace platform::detail {

void ResetSysColors();
void ResetCursor();
void ResetScreenInput();

void ResetWindowCore() {
  // Windows go without messages: whatever their procedures used may be gone.
  for (HWND window : AllWindows()) {
    // The handle is still in the table here, so the Ui can look it up.
    CurrentUi().WindowDestroyed(window);
    DestroyWindowSurface(window);
  }
  DropAllWindows();
  ResetCrossProcess();
  ResetQueue();
  ResetTimers();
  ResetPaint();
  ResetMenus();
  ResetFocus();
  ResetDrops();
  ResetCursor();
  ResetSysColors();
  ResetClasses();
  ResetFileDialogs();
  ResetScreenInput();
}

}  // namespace platform::detail
