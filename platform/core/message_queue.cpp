// The message queue: posting, retrieval in the platform's order, dispatch,
// and the waiting and modal loops built on them.
#include "platform/core/message_queue.h"

#include <time.h>

#include <cstdio>
#include <deque>

#include "platform/core/cross_process.h"
#include "platform/core/ui.h"
#include "platform/core/window_table.h"

namespace platform::detail {
namespace {

constexpr std::uint64_t kPollIntervalMs = 4;

// Quitting is a flag and not a queued message, which lets TakeMessage hold WM_QUIT back until no
// posted message matches.
struct QueueState {
  std::deque<MSG> posted;
  bool quit = false;
  int quitCode = 0;
  DWORD lastMessageTime = 0;
  // Zero makes the next throttled poll run at once.
  std::uint64_t lastPoll = 0;
  // Follows the key messages taken from the queue, not the keyboard at this moment.
  bool keyDown[256] = {};
};

QueueState& Queue() {
  static QueueState state;
  return state;
}

// As a filter, this value selects only messages that belong to no window.
inline HWND const kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

// Both bounds zero means no filtering; otherwise both ends are included.
bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

bool MatchesWindow(HWND filter, HWND target) {
  if (filter == nullptr) return true;
  if (filter == kThreadMessagesOnly) return target == nullptr;
  return target != nullptr && IsDescendantOrSelf(filter, target);
}

// A cheap clock for pacing the polls: a call costs a few nanoseconds.
std::uint64_t CoarseMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

// Called only when a message is removed, so peeking at a key does not change what GetKeyState
// reports.
void TrackKeys(const MSG& msg) {
  if (msg.wParam >= 256) return;
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) Queue().keyDown[msg.wParam] = true;
  if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) Queue().keyDown[msg.wParam] = false;
}

// Takes the oldest message that passes both filters; those skipped keep their place and order.
bool TakePosted(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  auto& posted = Queue().posted;
  for (auto it = posted.begin(); it != posted.end(); ++it) {
    if (!MatchesWindow(filter, it->hwnd) || !InRange(it->message, filterMin, filterMax)) continue;
    *msg = *it;
    if (remove) {
      posted.erase(it);
      TrackKeys(*msg);
    }
    return true;
  }
  return false;
}

// WM_PAINT is made on demand from a window's invalid state and never queued. Taking it does not
// validate the window, so it comes back until BeginPaint or ValidateRect clears the area.
bool TakePaint(MSG* msg, HWND filter, UINT filterMin, UINT filterMax) {
  if (InvalidWindowCount() == 0 || !InRange(WM_PAINT, filterMin, filterMax)) return false;
  HWND target = WindowToPaint(filter == kThreadMessagesOnly ? nullptr : filter);
  if (target == nullptr || filter == kThreadMessagesOnly) return false;
  *msg = MSG{target, WM_PAINT, 0, 0, GetTickCount(), {0, 0}, 0};
  return true;
}

}  // namespace

// The front is for a message that must come next, such as the character TranslateMessage makes.
void PostToQueue(const MSG& msg, bool atFront) {
  if (atFront)
    Queue().posted.push_front(msg);
  else
    Queue().posted.push_back(msg);
}

// Sources are tried in a fixed order: posted messages, quit, painting, timers. A timer is
// therefore seen only when nothing else matches.
bool TakeMessage(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  QueueState& queue = Queue();
  // Shortcut for an idle queue: with nothing posted, invalid or quitting, only a timer already due
  // is worth the full search.
  if (queue.posted.empty() && !queue.quit && InvalidWindowCount() == 0) {
    std::uint64_t due = NextTimerDue(nullptr);
    if (due == kNoDeadline || due > CurrentUi().Now()) return false;
  }
  bool found = TakePosted(msg, filter, filterMin, filterMax, remove);
  // WM_QUIT ignores the message range but is withheld from a caller that filters by window.
  if (!found && queue.quit && filter == nullptr) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {0, 0}, 0};
    // A peek leaves the flag up, so the quit is still there for the call that removes it.
    if (remove) queue.quit = false;
    found = true;
  }
  if (!found) found = TakePaint(msg, filter, filterMin, filterMax);
  if (!found && InRange(WM_TIMER, filterMin, filterMax)) found = TakeDueTimer(msg, filter, remove);
  if (found) queue.lastMessageTime = msg->time;
  return found;
}

void PollScreenThrottled() {
  QueueState& queue = Queue();
  std::uint64_t now = CoarseMs();
  if (now - queue.lastPoll < kPollIntervalMs) return;
  // Set before polling, so a nested call within the interval returns at once.
  queue.lastPoll = now;
  CurrentUi().Poll();
  ServiceRaiseRequests();
}

// Sleeps in the backend until input or the next timer the filter admits, then polls.
bool WaitForInput(HWND filter) {
  std::uint64_t deadline = NextTimerDue(filter == kThreadMessagesOnly ? nullptr : filter);
  bool more = CurrentUi().Wait(deadline);
  // Forces the poll below; otherwise one made less than 4 ms ago would suppress it and the new
  // input would stay unread.
  Queue().lastPoll = 0;
  PollScreenThrottled();
  // The poll may have posted something even though the backend expects no more, so both must be
  // empty-handed to give up.
  if (!more && Queue().posted.empty()) {
    std::fprintf(stderr, "platform: nothing left to wait for; quitting\n");
    return false;
  }
  return true;
}

// `done` is a reference, read again each round, so a handler run by the dispatch below can end the
// loop.
void RunModalLoop(HWND dialog, const bool& done) {
  while (!done) {
    MSG msg;
    PollScreenThrottled();
    if (TakeMessage(&msg, nullptr, 0, 0, true)) {
      if (msg.message == WM_QUIT) {
        // Taking WM_QUIT lowered the flag. It is raised again with the same code so that the outer
        // loop ends too.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      // The dialog may have been destroyed by an earlier message, hence the test on each round.
      if (dialog != nullptr && IsWindow(dialog) && IsDialogMessageA(dialog, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    if (!WaitForInput(nullptr)) {
      PostQuitMessage(0);
      return;
    }
  }
}

void ResetQueue() {
  QueueState& queue = Queue();
  queue.posted.clear();
  queue.quit = false;
  queue.quitCode = 0;
  queue.lastMessageTime = 0;
  for (bool& key : queue.keyDown) key = false;
}

}  // namespace platform::detail

using namespace platform::detail;

BOOL PeekMessageA(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, UINT removal) {
  if (msg == nullptr) return FALSE;
  PollScreenThrottled();
  if (filter != nullptr && filter != kThreadMessagesOnly && FindWindowObject(filter) == nullptr) return FALSE;
  return TakeMessage(msg, filter, filterMin, filterMax, (removal & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Three results: -1 for a null `msg` or a window that does not exist, 0 for WM_QUIT, 1 otherwise.
// A bare truth test takes -1 for a message.
BOOL GetMessageA(MSG* msg, HWND filter, UINT filterMin, UINT filterMax) {
  if (msg == nullptr) return -1;
  for (;;) {
    PollScreenThrottled();
    // Tested every round, because the window can vanish while waiting.
    if (filter != nullptr && filter != kThreadMessagesOnly && FindWindowObject(filter) == nullptr) return -1;
    if (TakeMessage(msg, filter, filterMin, filterMax, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    if (!WaitForInput(filter)) {
      *msg = MSG{nullptr, WM_QUIT, 0, 0, GetTickCount(), {0, 0}, 0};
      return FALSE;
    }
  }
}

BOOL WaitMessage() {
  MSG msg;
  if (TakeMessage(&msg, nullptr, 0, 0, false)) return TRUE;
  return WaitForInput(nullptr) ? TRUE : FALSE;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != nullptr && FindWindowObject(window) == nullptr) return FALSE;
  PostToQueue(MSG{window, message, wParam, lParam, GetTickCount(), {0, 0}, 0}, false);
  return TRUE;
}

// A second call before the quit is taken replaces the exit code. Messages posted after it are
// still delivered first.
void PostQuitMessage(int exitCode) {
  Queue().quit = true;
  Queue().quitCode = exitCode;
}

// Calls the window procedure directly on the caller's stack, past the queue. A handle unknown here
// is tried as another process's window, for WM_COPYDATA only.
LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr && message == WM_COPYDATA && lParam != 0 && IsRemoteWindow(handle))
    return SendRemoteCopyData(handle, reinterpret_cast<HWND>(wParam), *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
  if (window == nullptr || window->proc == nullptr) return 0;
  WNDPROC proc = window->proc;
  return proc(handle, message, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc != nullptr ? proc(window, message, wParam, lParam) : 0;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (msg == nullptr) return 0;
  // Comes before the null window test, since a timer with a procedure needs no window.
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // Only a timer's own procedure is called: a posted WM_TIMER cannot name code to run.
    if (!IsKnownTimerProc(msg->hwnd, msg->wParam, proc)) return 0;
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (msg->hwnd == nullptr) return 0;
  return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg) {
  // lPrivate holds the character the key produces; zero means it has none.
  if (msg == nullptr || msg->lPrivate == 0) return FALSE;
  UINT character;
  if (msg->message == WM_KEYDOWN)
    character = WM_CHAR;
  else if (msg->message == WM_SYSKEYDOWN)
    character = WM_SYSCHAR;
  else
    return FALSE;
  // Goes to the front: with key down taken and key up waiting, the character arrives between them.
  PostToQueue(MSG{msg->hwnd, character, static_cast<WPARAM>(msg->lPrivate & 0xFF), msg->lParam, msg->time, msg->pt, 0},
              true);
  return TRUE;
}

int GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= 256) return 0;
  // The cast to short makes a held key negative (-32768), so callers can test for `< 0`.
  return Queue().keyDown[virtualKey] ? static_cast<short>(0x8000) : 0;
}

// Cut to 32 bits, so the count wraps to zero; compare times by unsigned subtraction.
DWORD GetTickCount() { return static_cast<DWORD>(CurrentUi().Now()); }

DWORD GetMessageTime() { return Queue().lastMessageTime; }
