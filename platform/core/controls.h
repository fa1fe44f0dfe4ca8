// Window procedures of the built-in control classes and the dialog class,
// and the helpers the dialog manager shares with them.
#pragma once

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

// Messages of the layer's own, in a range the platform leaves unused. Backends
// and test hooks post them so that user input goes through the queue.
constexpr UINT kMsgUserSelect = 0x03A0;   // list box: wParam = row, lParam = 1 for a double click
constexpr UINT kMsgUserFocus = 0x03A1;    // the user put the focus on this window
constexpr UINT kMsgUserText = 0x03A2;     // edit: the text was typed on the screen; EN_CHANGE follows
constexpr UINT kMsgUserActivate = 0x03A3; // the user activated this top-level window
constexpr UINT kMsgRaise = 0x03A4;        // another process asked this window to come to the top

}  // namespace platform::detail
