// Messages that arrive in the middle of a drawing. The drawing dispatches the
// window's messages between its rows; anything that would free or replace
// what it draws with must wait until it has ended, and stops it first.
#include <functional>

#include "platform/testing.h"
#include "tests/viewer/window_fixture.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/show.h"
#include "viewer/state.h"

namespace viewer_tests {
namespace {

constexpr unsigned kRed = 0xFF0000u, kGreen = 0x00FF00u, kBlue = 0x0000FFu;
constexpr int kWidth = 120, kHeight = 60;

class ReentryTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    red_ = WritePicture("red.bmp", kWidth, kHeight, {255, 0, 0});
    green_ = WritePicture("green.bmp", kWidth, kHeight, {0, 255, 0});
    blue_ = WritePicture("blue.bmp", kWidth, kHeight, {0, 0, 255});
    ASSERT_NE(Start({red_}), nullptr);
    ASSERT_EQ(Pixel(0, kHeight - 1), kRed);
  }

  // Opens the green picture and runs the action while its drawing has done
  // its first row: the About box, chosen before, opens from inside the
  // drawing, and the action runs while it waits for the user.
  void DuringTheGreenDrawing(const std::function<void()>& action) {
    platform::testing::AnswerFileDialog({green_});
    SendMessageA(State.MainWindow, WM_COMMAND, CmdOpen, 0);  // reads green, asks for its drawing
    PostMessageA(State.MainWindow, WM_COMMAND, CmdAbout, 0);
    platform::testing::WhenIdle([this, action] {
      rowsDrawnBefore_ = CountRows(kGreen);
      action();
      platform::testing::PressButton(platform::testing::FindDialog("About Vistrel"), IDOK);
    });
    Settle();
    ASSERT_EQ(platform::testing::PendingIdleActions(), 0);
    ASSERT_EQ(platform::testing::FindDialog("About Vistrel"), nullptr);
  }

  static int CountRows(unsigned colour) {
    int rows = 0;
    for (int y = 0; y < kHeight; ++y) rows += Pixel(0, y) == colour;
    return rows;
  }

  int rowsDrawnBefore_ = -1;

 public:
  std::string red_, green_, blue_;
};

TEST_F(ReentryTest, TheActionRunsInTheMiddleOfTheDrawing) {
  DuringTheGreenDrawing([] {});
  EXPECT_EQ(rowsDrawnBefore_, 1);
  EXPECT_EQ(CountRows(kGreen), kHeight);  // nothing stopped it
}

TEST_F(ReentryTest, ReplacingMessagesStopTheDrawingAndAreCarriedOutAfterIt) {
  struct Case {
    const char* what;
    std::function<void(ReentryTest&)> action;
    unsigned finalColour;  // of the whole window, or 0 when the green drawing stays cut short
  };
  constexpr unsigned kWhite = 0xFFFFFFu;
  const Case cases[] = {
      {"another drawing", [](ReentryTest&) { PostMessageA(State.MainWindow, ShowPictureMessage, 0, 0); }, kGreen},
      {"Open",
       [](ReentryTest& t) {
         platform::testing::AnswerFileDialog({t.blue_});
         PostMessageA(State.MainWindow, WM_COMMAND, CmdOpen, 0);
       },
       kBlue},
      {"a show step",
       [](ReentryTest& t) {
         FreeAllEntries();
         AddEntry(State.MainWindow, t.blue_.c_str());
         State.CurrentEntry = FirstEntry();
         State.Running = 1;
         PostMessageA(State.MainWindow, WM_TIMER, kShowTimer, 0);
       },
       kBlue},
      {"Run",
       [](ReentryTest& t) {
         FreeAllEntries();
         AddEntry(State.MainWindow, t.blue_.c_str());
         PostMessageA(State.MainWindow, WM_COMMAND, CmdRun, 0);
       },
       kBlue},
      {"a size change",
       [](ReentryTest&) {
         RECT frame{};
         GetWindowRect(State.MainWindow, &frame);
         SetWindowPos(State.MainWindow, nullptr, frame.left, frame.top, 300, 200, SWP_NOZORDER);
       },
       kWhite},  // the new client size has a new, white off-screen copy
      {"the space key", [](ReentryTest&) { PostMessageA(State.MainWindow, WM_CHAR, ' ', 0); }, 0},
      {"the Right key",
       [](ReentryTest& t) {
         FreeAllEntries();
         AddEntry(State.MainWindow, t.blue_.c_str());
         PostMessageA(State.MainWindow, WM_KEYDOWN, VK_RIGHT, 0);
       },
       kBlue},
      {"the wheel",
       [](ReentryTest& t) {
         FreeAllEntries();
         AddEntry(State.MainWindow, t.blue_.c_str());
         PostMessageA(State.MainWindow, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(-120)) << 16, 0);
       },
       kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreeAllEntries();
    State.Running = 0;
    platform::testing::AnswerFileDialog({red_});
    Command(CmdOpen);  // the whole window red again
    ASSERT_EQ(CountRows(kRed), kHeight);
    DuringTheGreenDrawing([&] { c.action(*this); });
    EXPECT_EQ(rowsDrawnBefore_, 1);
    if (c.finalColour != 0) {
      EXPECT_EQ(CountRows(c.finalColour), kHeight);
    } else {
      // Stopped after the row that was drawn: the rest stays red.
      EXPECT_EQ(CountRows(kGreen), 1);
      EXPECT_EQ(Pixel(0, kHeight - 1), kRed);
    }
  }
}

TEST_F(ReentryTest, ASizeChangeIsCarriedOutOnceTheDrawingHasEnded) {
  DuringTheGreenDrawing([] {
    RECT frame{};
    GetWindowRect(State.MainWindow, &frame);
    SetWindowPos(State.MainWindow, nullptr, frame.left, frame.top, 300, 200, SWP_NOZORDER);
    EXPECT_EQ(State.Settings.ClientWidth, kWidth);  // not yet
  });
  int width = 0, height = 0;
  ClientSize(&width, &height);
  EXPECT_EQ(State.Settings.ClientWidth, width);
  EXPECT_EQ(State.Settings.ClientHeight, height);
  BITMAP bitmap{};
  ASSERT_NE(GetObjectA(State.View.OffscreenBitmap, sizeof bitmap, &bitmap), 0);
  EXPECT_EQ(bitmap.bmWidth, width);
  EXPECT_EQ(bitmap.bmHeight, height);
}

TEST_F(ReentryTest, ClosingWaitsForTheEndOfTheDrawing) {
  DuringTheGreenDrawing([] {
    PostMessageA(State.MainWindow, WM_CLOSE, 0, 0);
    Settle();
    EXPECT_NE(State.MainWindow, nullptr);
  });
  EXPECT_EQ(State.MainWindow, nullptr);
}

// Messages queued behind the drawing's own reach it between its rows.
TEST_F(ReentryTest, DroppedNamesJoinTheListWithoutStoppingTheDrawing) {
  platform::testing::AnswerFileDialog({green_});
  SendMessageA(State.MainWindow, WM_COMMAND, CmdOpen, 0);
  ASSERT_TRUE(platform::testing::DropFiles(State.MainWindow, {blue_}));
  Settle();
  EXPECT_EQ(CountRows(kGreen), kHeight);
  EXPECT_THAT(EntryNames(), ::testing::ElementsAre(red_, blue_));
}

TEST_F(ReentryTest, ClearingTheListDuringADrawingLeavesThePictureAlone) {
  platform::testing::AnswerFileDialog({green_});
  SendMessageA(State.MainWindow, WM_COMMAND, CmdOpen, 0);
  platform::testing::AnswerMessageBoxes({IDYES});
  PostMessageA(State.MainWindow, WM_COMMAND, CmdClear, 0);
  Settle();
  EXPECT_TRUE(FileListEmpty());
  EXPECT_EQ(CountRows(kGreen), kHeight);
}

}  // namespace
}  // namespace viewer_tests
