// Timers: each fires WM_TIMER when its period has passed and nothing else is
// waiting; taking the message starts the next period. The programs use them
// one-shot, killing the timer on its first tick.
#include <algorithm>
#include <vector>

#include "platform/core/message_queue.h"
#include "platform/core/ui.h"
#include "platform/core/window_table.h"

namespace platform::detail {
namespace {

// The platform's shortest period.
constexpr UINT kMinimumPeriodMs = 10;
constexpr UINT_PTR kFirstThreadTimerId = 0x7FFF0000;

// A timer is identified by window and id together. The due time is an absolute reading of the Ui
// clock, not a countdown.
struct Timer {
  HWND window;
  UINT_PTR id;
  UINT period;
  std::uint64_t due;
  TIMERPROC proc;
};

// The earliest due time is cached so that an unfiltered query needs no scan. Whatever adds,
// removes or reschedules a timer must refresh it through UpdateEarliest.
struct TimerState {
  std::vector<Timer> timers;
  std::uint64_t earliest = kNoDeadline;
  UINT_PTR nextThreadId = kFirstThreadTimerId;
};

TimerState& Timers() {
  static TimerState state;
  return state;
}

void UpdateEarliest() {
  std::uint64_t earliest = kNoDeadline;
  for (const Timer& timer : Timers().timers) earliest = std::min(earliest, timer.due);
  Timers().earliest = earliest;
}

// A null filter accepts every timer. With a window as filter, timers of that window and its
// descendants match, and timers without a window never do.
bool Matches(HWND filter, const Timer& timer) {
  if (filter == nullptr) return true;
  return timer.window != nullptr && IsDescendantOrSelf(filter, timer.window);
}

}  // namespace

std::uint64_t NextTimerDue(HWND filter) {
  if (filter == nullptr) return Timers().earliest;
  std::uint64_t earliest = kNoDeadline;
  for (const Timer& timer : Timers().timers)
    if (Matches(filter, timer)) earliest = std::min(earliest, timer.due);
  return earliest;
}

// Picks the most overdue matching timer; on equal due times the one set up first wins, because the
// comparison is strict. Without remove the timer stays due and will be found again.
bool TakeDueTimer(MSG* msg, HWND filter, bool remove) {
  auto& timers = Timers().timers;
  if (Timers().earliest == kNoDeadline) return false;
  std::uint64_t now = CurrentUi().Now();
  Timer* chosen = nullptr;
  for (Timer& timer : timers)
    if (timer.due <= now && Matches(filter, timer) && (chosen == nullptr || timer.due < chosen->due)) chosen = &timer;
  if (chosen == nullptr) return false;
  *msg = MSG{chosen->window, WM_TIMER, chosen->id, reinterpret_cast<LPARAM>(chosen->proc),
             static_cast<DWORD>(now), {0, 0}, 0};
  if (remove) {
    // The next period counts from now, not from the missed due time, so late ticks do not pile up:
    // a 100 ms timer due at 1000 but taken at 1250 is next due at 1350.
    chosen->due = now + chosen->period;
    UpdateEarliest();
  }
  return true;
}

// All three values must match, so the answer turns false once the timer is killed or set again
// with another procedure.
bool IsKnownTimerProc(HWND window, UINT_PTR id, TIMERPROC proc) {
  for (const Timer& timer : Timers().timers)
    if (timer.window == window && timer.id == id && timer.proc == proc) return true;
  return false;
}

void KillTimersOf(HWND window) {
  auto& timers = Timers().timers;
  std::erase_if(timers, [window](const Timer& timer) { return timer.window == window; });
  UpdateEarliest();
}

void ResetTimers() {
  Timers().timers.clear();
  Timers().earliest = kNoDeadline;
  Timers().nextThreadId = kFirstThreadTimerId;
}

}  // namespace platform::detail

using namespace platform::detail;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (window != nullptr && FindWindowObject(window) == nullptr) return 0;
  // Shorter periods are raised, so a request for 0 ms waits 10 ms.
  UINT period = std::max(elapseMs, kMinimumPeriodMs);
  std::uint64_t due = CurrentUi().Now() + period;
  auto& timers = Timers().timers;
  if (window == nullptr) {
    // A timer without a window gets an id of its own unless it names one it had.
    bool known = std::any_of(timers.begin(), timers.end(),
                             [id](const Timer& timer) { return timer.window == nullptr && timer.id == id; });
    // The caller's id is replaced here, so the one returned is the one KillTimer needs.
    if (!known) id = Timers().nextThreadId++;
  }
  for (Timer& timer : timers) {
    // Setting an existing timer again restarts its period and replaces its procedure instead of
    // adding a second one.
    if (timer.window == window && timer.id == id) {
      timer.period = period;
      timer.due = due;
      timer.proc = proc;
      UpdateEarliest();
      return window == nullptr ? id : (id != 0 ? id : 1);
    }
  }
  timers.push_back(Timer{window, id, period, due, proc});
  UpdateEarliest();
  // Zero would mean failure, so a window timer with id 0 reports 1. It is still stored under 0,
  // and KillTimer must be given 0.
  return window == nullptr ? id : (id != 0 ? id : 1);
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& timers = Timers().timers;
  auto found = std::find_if(timers.begin(), timers.end(),
                            [&](const Timer& timer) { return timer.window == window && timer.id == id; });
  if (found == timers.end()) return FALSE;
  timers.erase(found);
  UpdateEarliest();
  return TRUE;
}
