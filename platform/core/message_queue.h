// The thread's message queue as the rest of the core sees it: posted
// messages, the quit flag, timers, and the synthesized WM_PAINT and WM_TIMER.
#pragma once

#include <cstdint>

#include "platform/user.h"

namespace platform::detail {

void PostToQueue(const MSG& msg, bool atFront);
// Retrieval in the platform's order: posted messages, the quit message (only
// without a window filter), WM_PAINT for an invalid window, then a due WM_TIMER.
bool TakeMessage(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
// Asks the backend for new events, at most every few milliseconds.
void PollScreenThrottled();
// Waits for the next message; false when nothing can ever arrive.
bool WaitForInput(HWND filter);
// Dispatches messages until done is set, a quit message arrives or nothing can
// arrive any more; dialog keys go to the dialog when one is given.
void RunModalLoop(HWND dialog, const bool& done);

// Timers
std::uint64_t NextTimerDue(HWND filter);
bool TakeDueTimer(MSG* msg, HWND filter, bool remove);
bool IsKnownTimerProc(HWND window, UINT_PTR id, TIMERPROC proc);
void KillTimersOf(HWND window);

// Painting bookkeeping
int InvalidWindowCount();
HWND WindowToPaint(HWND filter);
void MarkInvalid(HWND window, const RECT* area, bool erase);
void MarkValid(HWND window);

void ResetQueue();
void ResetTimers();
void ResetPaint();

}  // namespace platform::detail
