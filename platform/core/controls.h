// Window procedures of the built-in control classes and the dialog class,
// and the helpers the dialog manager shares with them.
#pragma once

#include "platform/core/backend_seam.h"  // the layer's own messages
#include "platform/user.h"

namespace platform::detail {

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_COMMAND with the control's id and the code to its parent.
void NotifyParent(HWND control, WORD code);
// What a click on the button does (focus, check state, BN_CLICKED).
void ClickButton(HWND button);
bool IsPushButton(HWND window);
// The control's mnemonic letter (after a single '&'), or 0.
char MnemonicOf(const char* text);

}  // namespace platform::detail
