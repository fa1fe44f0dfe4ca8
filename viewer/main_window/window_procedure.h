// The main window's procedure.
#pragma once

#include "platform/types.h"

LRESULT MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
