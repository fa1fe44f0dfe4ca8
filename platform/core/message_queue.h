// The thread's message queue as the rest of the core sees it: posted
// messages, the quit flag, timers, and the synthesized WM_PAINT and WM_TIMER.
#pragma once

#include <cstdint>

#include "platform/core/backend_seam.h"  // TakeMessage, NextTimerDue, RunModalLoop
#include "platform/user.h"

namespace platform::detail {

void PostToQueue(const MSG& msg, bool atFront);
// Asks the backend for new events, at most every few milliseconds.
void PollScreenThrottled();
// Waits for the next message; false when nothing can ever arrive.
bool WaitForInput(HWND filter);

// Timers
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
