// What a screen (a backend, or a test standing in for one) hands to the
// core. Everything arrives as posted messages, so the program sees it in
// order, from its own loop.
#pragma once

#include <string>

#include "platform/user.h"

namespace platform::detail {

// A key press: WM_KEYDOWN (or WM_SYSKEYDOWN with alt) carrying the character
// for TranslateMessage, then the release; shift and alt are pressed around it.
void PostKeyPress(HWND window, UINT virtualKey, char character, bool shift, bool alt);
// The window that takes keys for a top-level window: the focus when it is
// inside, else the window itself.
HWND KeyboardTarget(HWND topLevel);
// The screen moved or sized the window (rect in the parent's coordinates);
// applied, with WM_MOVE and WM_SIZE, when the message is dispatched. The
// latest report wins over one not yet applied.
void PostScreenGeometry(HWND window, const RECT& rect);
// The backend asked the screen for this size itself. A window manager may
// still report the size it had before, after the request: until a report of
// the size asked for arrives, or SettleScreenGeometry, reports of other sizes
// are dropped, so the program never sees its own resize undone.
void ExpectScreenGeometry(HWND window, const RECT& rect);
// The screen has had time to answer the request: its actual rectangle stands,
// whatever the window manager made of the request.
void SettleScreenGeometry(HWND window, const RECT& actual);
bool AwaitsScreenGeometry(HWND window);
void ForgetScreenGeometry(HWND window);
// The user typed into an edit field on the screen: the text is its text now,
// and EN_CHANGE follows through the queue.
void TakeTypedText(HWND edit, const std::string& text);

constexpr UINT kMsgScreenGeometry = 0x03A5;

}  // namespace platform::detail
