// Keeps the window responsive during a drawing: dispatches the window's
// pending messages between rows, and stops as soon as the space key has
// asked the drawing to end.
#pragma once

#include "platform/types.h"

void PumpMessages(HWND window);
