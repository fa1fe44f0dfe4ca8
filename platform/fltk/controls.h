// FLTK widgets for the built-in controls, kept in step with the core.
#pragma once

#include "platform/types.h"

namespace platform::detail::fltk {

// Creates the widget of a control inside its dialog's window; false for
// windows that get none.
bool CreateControlWidget(HWND control);
// Brings the widget in line with the control: text, check, rows,
// selection, limit, enabling, visibility, place.
void SyncControl(HWND control);

}  // namespace platform::detail::fltk
