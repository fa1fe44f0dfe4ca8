// The dialog's Convert command: one conversion of the three fields, with only
// Cancel live while it runs.
#pragma once

#include "platform/user.h"

namespace converter {

void RunConvertCommand(HWND dialog);

}  // namespace converter
