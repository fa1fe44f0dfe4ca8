// The procedures of the viewer's five dialogs (resources 100 to 500).
#pragma once

#include "platform/types.h"

INT_PTR DisplayOptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);    // 100
INT_PTR WindowOptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);     // 200
INT_PTR FileListProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);          // 300
INT_PTR AboutProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);             // 400
INT_PTR ImageInformationProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);  // 500 (modeless)
