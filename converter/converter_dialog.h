// The converter dialog's procedure.
#pragma once

#include "platform/user.h"

namespace converter {

// TRUE when the message was handled.
INT_PTR ConverterDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace converter
