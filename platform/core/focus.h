// Activation and keyboard focus inside the core.
#pragma once

#include "platform/types.h"

namespace platform::detail {

// Takes the focus away, without messages, from a window that is going away.
void ForgetFocusWithin(HWND window);
// After the active window went away or was hidden: activates its owner when it
// can take it, else the most recent other visible, enabled top-level window.
void ActivateAfterLoss(HWND owner);
int RaiseCount(HWND window);
void ResetFocus();

}  // namespace platform::detail
