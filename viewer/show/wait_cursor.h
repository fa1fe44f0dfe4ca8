// The wait cursor for the time a picture or a list is read.
#pragma once

#include "platform/user.h"

class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { Restore(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  // Gives the previous cursor back before a message box; later calls do nothing.
  void Restore() {
    if (active_) SetCursor(previous_);
    active_ = false;
  }

 private:
  HCURSOR previous_;
  bool active_ = true;
};
