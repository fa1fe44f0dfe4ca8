// The message queue: retrieval order, filters, timers on virtual time,
// re-entrant dispatch and waiting.
#include "tests/platform/core_test_support.h"

namespace core_test {
namespace {

// WM_USER + 7 lies above WM_CHAR and inside the WM_USER to WM_USER + 100 range, which the range
// filter test relies on.
constexpr UINT kPrivate = WM_USER + 7;

class QueueTest : public CoreTest {
 protected:
  // Shows a window and dispatches what its creation left waiting.
  HWND ShownWindow() {
    // Creating and showing a window leaves messages waiting, its first paint among them. They are
    // dispatched before the log is cleared, so that a test's peeks and counts start from an empty
    // queue and an empty log.
    HWND window = MakeWindow();
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    pt::DispatchPending();
    Log().clear();
    return window;
  }

  // Empties the queue and returns the message numbers in the order they were taken. The dispatch
  // inside the loop is needed for it to end: WM_PAINT is found again on each peek until its window
  // has painted.
  std::vector<UINT> Drain() {
    std::vector<UINT> order;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      order.push_back(msg.message);
      DispatchMessageA(&msg);
    }
    return order;
  }
};

TEST_F(QueueTest, PostedMessagesComeBeforePaintAndPaintBeforeTimers) {
  // The setup runs in the reverse of the expected order: the timer is due first, then the window
  // becomes invalid, then the messages are posted. A queue that went by arrival alone would fail
  // here.
  HWND window = ShownWindow();
  SetTimer(window, 1, 100, nullptr);
  pt::AdvanceTime(100);
  InvalidateRect(window, nullptr, FALSE);
  PostMessageA(window, kPrivate, 1, 0);
  PostMessageA(window, kPrivate, 2, 0);
  KillTimer(window, 2);  // no such timer: nothing changes
  // The handler stops the timer at its first WM_TIMER, then returns nullopt so that the message
  // still gets its default processing.
  Handle([](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) KillTimer(w, 1);
    return std::nullopt;
  });
  EXPECT_EQ(Drain(), (std::vector<UINT>{kPrivate, kPrivate, WM_PAINT, WM_TIMER}));
  // Both posted messages have the same number, so their wParam values 1 and 2 show that they kept
  // their order.
  std::vector<WPARAM> posted;
  for (const Recorded& entry : Log())
    if (entry.message == kPrivate) posted.push_back(entry.wParam);
  EXPECT_EQ(posted, (std::vector<WPARAM>{1, 2}));
}

TEST_F(QueueTest, PaintStaysUntilValidated) {
  HWND window = ShownWindow();
  InvalidateRect(window, nullptr, FALSE);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  // Taking WM_PAINT does not validate; only painting does.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  PAINTSTRUCT paint;
  // BeginPaint empties the update region, so the peek after EndPaint no longer finds a WM_PAINT.
  EXPECT_NE(BeginPaint(window, &paint), nullptr);
  EndPaint(window, &paint);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, WindowFilterTakesTheWindowAndItsChildrenOnly) {
  HWND first = ShownWindow();
  HWND second = ShownWindow();
  HWND child = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, first, nullptr, nullptr, nullptr);
  pt::DispatchPending();
  // wParam numbers the posts 0, 1 and 2. The message for the other window is the oldest, so the
  // filtered peek has to step over it to reach the child's.
  PostMessageA(second, kPrivate, 0, 0);
  PostMessageA(child, kPrivate, 1, 0);
  PostMessageA(nullptr, kPrivate, 2, 0);
  PostQuitMessage(3);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, first, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, child);
  // Three messages still wait at this point, and none of them matches the filter.
  EXPECT_FALSE(PeekMessageA(&msg, first, 0, 0, PM_REMOVE)) << "neither other windows' nor thread messages nor quit";
  // Without a filter the rest comes in order, the quit message last.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, second);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.wParam, 2u);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(QueueTest, NoRemoveLeavesTheMessageAndRangesFilter) {
  HWND window = ShownWindow();
  PostMessageA(window, WM_CHAR, 'a', 0);
  PostMessageA(window, kPrivate, 0, 0);
  MSG msg;
  // PM_NOREMOVE reports WM_CHAR but leaves it at the head of the queue. The next peek skips it by
  // range, and the one after that, without a range, still finds it.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_CHAR));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER + 100, PM_REMOVE));
  EXPECT_EQ(msg.message, kPrivate);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_CHAR));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, PeekOnAGoneWindowFindsNothing) {
  HWND window = ShownWindow();
  PostMessageA(window, kPrivate, 0, 0);
  DestroyWindow(window);
  MSG msg;
  // The post made before DestroyWindow must not surface either. The two calls report the missing
  // window differently: the peek returns FALSE and GetMessageA returns -1. As -1 is nonzero, a
  // loop that tests merely for nonzero would not stop on it.
  EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(GetMessageA(&msg, window, 0, 0), -1);
}

TEST_F(QueueTest, OneShotTimerFiresOnceWhenItsPeriodHasPassed) {
  HWND window = ShownWindow();
  Handle([](HWND w, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) KillTimer(w, id);
    return std::nullopt;
  });
  SetTimer(window, 1, 5000, nullptr);
  // 4999 of 5000 ms is one short of the period, and the next single millisecond completes it.
  // DispatchPending returns how many messages it dispatched, so 0 and then 1 mark the exact
  // moment.
  pt::AdvanceTime(4999);
  EXPECT_EQ(pt::DispatchPending(), 0);
  pt::AdvanceTime(1);
  EXPECT_EQ(pt::DispatchPending(), 1);
  // Twelve more periods pass without a message because the handler killed the timer on its first
  // firing.
  pt::AdvanceTime(60000);
  EXPECT_EQ(pt::DispatchPending(), 0);
  EXPECT_EQ(Count(window, WM_TIMER), 1);
}

TEST_F(QueueTest, TimerKeepsItsPeriodUntilKilledAndSetTimerRestartsIt) {
  HWND window = ShownWindow();
  // On the test's clock the first call would make the timer due at 100. The second call, at 50,
  // moves that to 150, so nothing fires at 110 and one message comes at 150. The period then runs
  // on without another SetTimer, and the next message comes at 250.
  SetTimer(window, 7, 100, nullptr);
  pt::AdvanceTime(50);
  SetTimer(window, 7, 100, nullptr);  // restarts the period
  pt::AdvanceTime(60);
  EXPECT_EQ(pt::DispatchPending(), 0);
  pt::AdvanceTime(40);
  EXPECT_EQ(pt::DispatchPending(), 1);
  pt::AdvanceTime(100);
  EXPECT_EQ(pt::DispatchPending(), 1);
  EXPECT_TRUE(KillTimer(window, 7));
  // The second kill fails because the timer is already gone.
  EXPECT_FALSE(KillTimer(window, 7));
  pt::AdvanceTime(1000);
  EXPECT_EQ(pt::DispatchPending(), 0);
  ASSERT_EQ(Count(window, WM_TIMER), 2);
  EXPECT_EQ(Log().back().wParam, 7u);
}

TEST_F(QueueTest, ZeroDelayTimerWaitsTheShortestPeriod) {
  HWND window = ShownWindow();
  SetTimer(window, 1, 0, nullptr);
  // A delay of 0 does not make the timer due at once; it has to be due by the time 10 ms have
  // passed.
  EXPECT_EQ(pt::DispatchPending(), 0);
  pt::AdvanceTime(10);
  EXPECT_EQ(pt::DispatchPending(), 1);
}

TEST_F(QueueTest, DestroyingAWindowKillsItsTimers) {
  HWND window = ShownWindow();
  SetTimer(window, 1, 10, nullptr);
  DestroyWindow(window);
  // Ten periods pass, so a timer that outlived its window would show up in the unfiltered peek
  // below.
  pt::AdvanceTime(100);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, GetMessageWaitsForTheNextTimerAndEndsWhenNothingCanCome) {
  HWND window = ShownWindow();
  SetTimer(window, 1, 2500, nullptr);
  MSG msg;
  // Nothing here advances the time: the waiting GetMessageA moves the virtual clock to the due
  // time itself, which is why Now() reads 2500 afterwards.
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(pt::Now(), 2500u);
  // The timer has to go first, or the next GetMessageA would wait for another period instead of
  // ending.
  KillTimer(window, 1);
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE) << "no timer, no input: as if the user quit";
}

TEST_F(QueueTest, IdleActionsRunWhenALoopWaits) {
  HWND window = ShownWindow();
  // The first action gives the first wait a message to return, so the second action is left for
  // the second wait.
  pt::WhenIdle([window] { PostMessageA(window, kPrivate, 5, 0); });
  pt::WhenIdle([] { PostQuitMessage(9); });
  MSG msg;
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.wParam, 5u);
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  // GetMessageA returns FALSE for WM_QUIT but still fills in the message, so the exit code can be
  // read from wParam.
  EXPECT_EQ(msg.wParam, 9u);
  // The idle actions supplied both messages, so the clock never had to move.
  EXPECT_EQ(pt::Now(), 0u);
}

// A handler that pumps its window's messages, as a long drawing does between
// rows, runs other handlers (even itself) inside its own call.
TEST_F(QueueTest, DispatchIsReentrantDuringAPeekLoop) {
  HWND window = ShownWindow();
  static int depth = 0;
  static std::vector<std::pair<WPARAM, int>> seen;
  // The statics outlive the test body, so they are reset here in case the test runs more than once
  // in a process.
  seen.clear();
  depth = 0;
  // Message 1 is seen at depth 0. It posts 2 and 3 and pumps them inside its own call, where they
  // are seen at depth 1. The inner peek filters on the window, so it passes over thread message 4
  // although that was posted before them.
  Handle([](HWND w, UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (m != kPrivate) return std::nullopt;
    seen.push_back({wParam, depth});
    if (wParam == 1) {
      ++depth;
      PostMessageA(w, kPrivate, 2, 0);
      PostMessageA(w, kPrivate, 3, 0);
      MSG msg;
      while (PeekMessageA(&msg, w, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      --depth;
    }
    return 0;
  });
  PostMessageA(window, kPrivate, 1, 0);
  PostMessageA(nullptr, kPrivate, 4, 0);  // a thread message stays for the outer loop
  pt::DispatchPending();
  // Message 4 is missing from the list because it has no window whose handler could be called.
  EXPECT_EQ(seen, (std::vector<std::pair<WPARAM, int>>{{1, 0}, {2, 1}, {3, 1}}));
}

TEST_F(QueueTest, TranslateMessageTurnsAKeyIntoItsCharacter) {
  HWND window = ShownWindow();
  pt::PressKey(window, VK_SPACE, ' ');
  pt::DispatchPending();
  // The character has to come between the two key messages, not after WM_KEYUP.
  EXPECT_EQ(Messages(window, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

TEST_F(QueueTest, TimerProcedureRunsOnlyForItsOwnTimer) {
  HWND window = ShownWindow();
  static int calls = 0;
  calls = 0;
  TIMERPROC proc = [](HWND, UINT, UINT_PTR, DWORD) { ++calls; };
  SetTimer(window, 3, 10, proc);
  pt::AdvanceTime(10);
  pt::DispatchPending();
  EXPECT_EQ(calls, 1);
  // A timer with a procedure calls that procedure in place of the window's handler, so the window
  // logs no WM_TIMER.
  EXPECT_EQ(Count(window, WM_TIMER), 0);
  // A posted WM_TIMER cannot make the queue call code of its choosing.
  PostMessageA(window, WM_TIMER, 99, reinterpret_cast<LPARAM>(proc));
  // No timer 99 was ever set, so the procedure address in lParam is ignored and the count stays at
  // 1.
  pt::DispatchPending();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace core_test
