// Message boxes: recorded, answered from the script or with the answer that
// changes nothing, modal over their owner, with timers running meanwhile.
#include "tests/platform/core_test_support.h"

namespace core_test {
namespace {

using MessageBoxTest = CoreTest;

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
  pt::AnswerMessageBoxes({IDRETRY, IDCANCEL});
  EXPECT_EQ(MessageBoxA(owner, "RegisterClass failed", "Vistrel", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
  EXPECT_EQ(MessageBoxA(owner, "RegisterClass failed", "Vistrel", MB_RETRYCANCEL | MB_ICONERROR), IDCANCEL);
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), IDOK);
  ASSERT_EQ(pt::MessageBoxes().size(), 3u);
  EXPECT_EQ(pt::MessageBoxes()[0].owner, owner);
  EXPECT_EQ(pt::MessageBoxes()[0].text, "RegisterClass failed");
  EXPECT_EQ(pt::MessageBoxes()[0].caption, "Vistrel");
  EXPECT_EQ(pt::MessageBoxes()[1].answer, IDCANCEL);
  EXPECT_EQ(pt::MessageBoxes()[2].caption, "Error");
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledWhileTheBoxIsOpenAndGetsTheFocusBack) {
  HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  static bool enabledDuring = true;
  static HWND ownerSeen = nullptr;
  ownerSeen = owner;
  Handle([](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) {
      enabledDuring = IsWindowEnabled(ownerSeen);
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
  EXPECT_EQ(pt::Now(), 1000u);
}

}  // namespace
}  // namespace core_test
