// Message boxes: recorded, answered from the script or with the answer that
// changes nothing, modal over their owner, with timers running meanwhile.
#include "tests/platform/core_test_support.h"

namespace core_test {
namespace {

using MessageBoxTest = CoreTest;

// With nothing scripted, the answer is Cancel where the box has that button, otherwise No, and OK
// only when it is the sole button. The icon bits in some styles must not affect the choice.
TEST_F(MessageBoxTest, WithoutAScriptTheAnswerChangesNothing) {
  struct Case {
    UINT style;
    int answer;
  } cases[] = {{MB_OK, IDOK},
               {MB_OKCANCEL, IDCANCEL},
               {MB_YESNO | MB_ICONQUESTION, IDNO},
               {MB_RETRYCANCEL | MB_ICONERROR, IDCANCEL},
               {MB_YESNOCANCEL, IDCANCEL}};
  for (const Case& c : cases) EXPECT_EQ(MessageBoxA(nullptr, "text", "Vistrel", c.style), c.answer) << c.style;
}

TEST_F(MessageBoxTest, ScriptedAnswersComeInOrderAndBoxesAreRecorded) {
  HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Each box takes one answer from the front of the script. The third box finds it empty and falls
  // back to the default, IDOK.
  pt::AnswerMessageBoxes({IDRETRY, IDCANCEL});
  EXPECT_EQ(MessageBoxA(owner, "RegisterClass failed", "Vistrel", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
  EXPECT_EQ(MessageBoxA(owner, "RegisterClass failed", "Vistrel", MB_RETRYCANCEL | MB_ICONERROR), IDCANCEL);
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), IDOK);
  ASSERT_EQ(pt::MessageBoxes().size(), 3u);
  EXPECT_EQ(pt::MessageBoxes()[0].owner, owner);
  EXPECT_EQ(pt::MessageBoxes()[0].text, "RegisterClass failed");
  EXPECT_EQ(pt::MessageBoxes()[0].caption, "Vistrel");
  EXPECT_EQ(pt::MessageBoxes()[1].answer, IDCANCEL);
  // A null caption is recorded as "Error", the title Windows gives such a box.
  EXPECT_EQ(pt::MessageBoxes()[2].caption, "Error");
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledWhileTheBoxIsOpenAndGetsTheFocusBack) {
  HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // The handler captures nothing, so it shares its findings with the test through statics.
  static bool enabledDuring = true;
  static HWND ownerSeen = nullptr;
  ownerSeen = owner;
  Handle([](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) {
      enabledDuring = IsWindowEnabled(ownerSeen);
      // Without this the 100 ms timer would fire again before the answer at 1000 ms, and the count
      // below would not be 1.
      KillTimer(w, 1);
    }
    return std::nullopt;
  });
  SetTimer(owner, 1, 100, nullptr);
  pt::AnswerMessageBoxAfter(IDOK, 1000);
  EXPECT_EQ(MessageBoxA(owner, "Cannot load file", "Vistrel", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(Count(owner, WM_TIMER), 1) << "the timer ran while the box was open";
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetFocus(), owner);
  // The box moves the test clock exactly to the time of its answer.
  EXPECT_EQ(pt::Now(), 1000u);
}

TEST_F(MessageBoxTest, IdleActionsRunWhileTheBoxIsOpen) {
  struct Case {
    const char* name;
    unsigned delayMs;  // 0: answered at once
    int actions;
    int ranInside;  // how many of them run before the box is answered
  } cases[] = {{"answered later: every wait until then", 1000, 2, 2},
               {"answered at once: it never waits", 0, 2, 0},
               {"nothing to run", 1000, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    static bool boxOpen = false;
    static int ranInside = 0;
    static int ownerEnabledInside = 0;
    static HWND ownerSeen = nullptr;
    // A static's initializer runs only once, so the values from the previous case have to be
    // cleared by hand.
    boxOpen = false;
    ranInside = 0;
    ownerEnabledInside = 0;
    ownerSeen = owner;
    for (int i = 0; i < c.actions; ++i)
      pt::WhenIdle([] {
        // Actions left over from the box run later in the message loop; those must not count as
        // run inside.
        if (!boxOpen) return;
        ++ranInside;
        // The action only counts what it sees, and the test checks the total after the box has
        // closed.
        if (IsWindowEnabled(ownerSeen)) ++ownerEnabledInside;
      });
    pt::AnswerMessageBoxAfter(IDOK, c.delayMs);
    boxOpen = true;
    EXPECT_EQ(MessageBoxA(owner, "Cannot load file", "Vistrel", MB_OK), IDOK);
    boxOpen = false;
    EXPECT_EQ(ranInside, c.ranInside);
    EXPECT_EQ(ownerEnabledInside, 0) << "the box is modal over its owner";
    // What did not run stays queued: the box answered at once leaves 2 - 0 = 2 actions pending.
    EXPECT_EQ(pt::PendingIdleActions(), c.actions - c.ranInside);
    // Run the leftovers before the next case, where they would add to its counts.
    MSG msg;
    while (pt::PendingIdleActions() > 0 && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    DestroyWindow(owner);
  }
}

TEST_F(MessageBoxTest, ABoxWithNoWindowAtAllWaitsForItsAnswerAndEndsNothing) {
  // The start-up error of a program before its first window.
  pt::AnswerMessageBoxAfter(IDOK, 2000);
  EXPECT_EQ(MessageBoxA(nullptr, "Invalid option", "Vistrel", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(pt::Now(), 2000u) << "it stayed until it was answered";
  MSG msg;
  // The peek looks only for WM_QUIT and leaves it in place. A stray quit would end the program's
  // message loop as soon as it started.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "no quit left behind";
  // The program goes on and makes its window.
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_TRUE(IsWindow(window));
}

}  // namespace
}  // namespace core_test
