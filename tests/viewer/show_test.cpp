// The slide show in virtual time: its orders, Stop and Continue, minimising,
// the delay counted from the end of each drawing, and what a failed read or
// a dropped file does to a running show.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/testing.h"
#include "tests/viewer/window_fixture.h"
#include "viewer/alerts.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/state.h"

namespace viewer_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ShowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    a_ = WritePicture("a.bmp", 4, 3, {255, 0, 0});
    b_ = WritePicture("b.bmp", 4, 3, {0, 255, 0});
    c_ = WritePicture("c.bmp", 4, 3, {0, 0, 255});
  }
  // Started empty, then given the three names, so the show starts with Run.
  void StartWithThree(int repetitions, int delay) {
    ASSERT_NE(Start({Option("-r", repetitions), Option("-d", delay)}), nullptr);
    for (const std::string* name : {&a_, &b_, &c_}) ASSERT_EQ(AddEntry(State.MainWindow, name->c_str()), 1);
  }
  std::string a_, b_, c_;
};

TEST_F(ShowTest, TwoPassesForwardReadEachEntryTwiceInOrder) {
  StartWithThree(2, 1);
  ASSERT_TRUE(Choose(CmdRun));
  EXPECT_THAT(ShowTitles(20, 1000), ElementsAre(a_, b_, c_, a_, b_, c_));
  EXPECT_FALSE(State.Running);
  EXPECT_EQ(State.CurrentEntry, nullptr);
  EXPECT_EQ(State.PassCount, 2);
  // The last picture stays and nothing follows.
  Wait(60000);
  EXPECT_EQ(Title(), c_);
  EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
}

TEST_F(ShowTest, TheLeftButtonBeforeRunMakesTheShowGoBackward) {
  StartWithThree(2, 1);
  ASSERT_TRUE(platform::testing::Click(State.MainWindow, 1, 1));
  Settle();
  EXPECT_EQ(State.Direction, -1);
  ASSERT_TRUE(Choose(CmdRun));
  EXPECT_THAT(ShowTitles(20, 1000), ElementsAre(a_, c_, b_, a_));
}

TEST_F(ShowTest, AButtonPressedDuringTheShowActsFromTheStepAfterTheNext) {
  StartWithThree(1, 1);
  ASSERT_TRUE(Choose(CmdRun));  // reads a, points at b
  Wait(1000);                   // reads b, points at c
  ASSERT_TRUE(platform::testing::Click(State.MainWindow, 1, 1));
  Settle();
  Wait(1000);  // reads c (already chosen), then moves back to b
  EXPECT_EQ(Title(), c_);
  Wait(1000);
  EXPECT_EQ(Title(), b_);
  ASSERT_TRUE(platform::testing::Click(State.MainWindow, 1, 1, true));
  Settle();
  EXPECT_EQ(State.Direction, +1);
}

TEST_F(ShowTest, ZeroAndNegativeRepetitionsPlayOnePass) {
  for (int repetitions : {0, -2}) {
    SCOPED_TRACE(repetitions);
    State.Repetitions = repetitions;
    if (State.MainWindow == nullptr) StartWithThree(repetitions, 1);
    ASSERT_TRUE(Choose(CmdRun));
    EXPECT_THAT(ShowTitles(20, 1000), ElementsAre(a_, b_, c_));
  }
}

TEST_F(ShowTest, TheDelayCountsFromTheEndOfTheDrawing) {
  StartWithThree(1, 2);
  std::string tall = WritePicture("tall.bmp", 3, 40);
  FreeAllEntries();
  ASSERT_EQ(AddEntry(State.MainWindow, tall.c_str()), 1);
  ASSERT_EQ(AddEntry(State.MainWindow, b_.c_str()), 1);
  // Run reads the first picture at once and asks for its drawing; a dropped
  // name that cannot be read keeps the drawing busy behind its message for
  // three seconds.
  SendMessageA(State.MainWindow, WM_COMMAND, CmdRun, 0);
  platform::testing::AnswerMessageBoxAfter(IDOK, 3000);
  ASSERT_TRUE(platform::testing::DropFiles(State.MainWindow, {Path("missing.bmp")}));
  unsigned long long start = platform::testing::Now();
  Settle();
  EXPECT_THAT(BoxTexts(), ElementsAre(kCannotOpenScript));
  EXPECT_EQ(platform::testing::Now() - start, 3000u);
  Wait(1999);
  EXPECT_EQ(Title(), tall);
  Wait(1);
  EXPECT_EQ(Title(), b_);
}

TEST_F(ShowTest, ADelayOfZeroStepsRightAfterEachDrawing) {
  StartWithThree(1, 0);
  ASSERT_TRUE(Choose(CmdRun));
  // The platform's shortest timer period is 10 ms.
  Wait(10);
  EXPECT_EQ(Title(), b_);
  Wait(10);
  EXPECT_EQ(Title(), c_);
  EXPECT_FALSE(State.Running);
}

TEST_F(ShowTest, StopKeepsThePlaceAndContinueGoesOnFromIt) {
  StartWithThree(1, 1);
  ASSERT_TRUE(Choose(CmdRun));
  Wait(1000);
  EXPECT_EQ(Title(), b_);
  ASSERT_TRUE(Choose(CmdStop));
  Wait(10000);
  EXPECT_EQ(Title(), b_);
  EXPECT_TRUE(Enabled(CmdContinue));
  ASSERT_TRUE(Choose(CmdContinue));
  EXPECT_EQ(Title(), c_);  // read at once
  EXPECT_FALSE(State.Running);   // and that was the end of the one pass
}

TEST_F(ShowTest, MinimisingStopsTheShowUntilStopAndContinue) {
  StartWithThree(1, 1);
  ASSERT_TRUE(Choose(CmdRun));
  ASSERT_TRUE(platform::testing::MinimiseByUser(State.MainWindow));
  Settle();
  ASSERT_TRUE(IsIconic(State.MainWindow));
  Wait(1000);  // the timer armed before still reads b, but its drawing is not made
  EXPECT_EQ(Title(), b_);
  Wait(10000);
  EXPECT_EQ(Title(), b_);
  EXPECT_TRUE(State.Running);
  ASSERT_TRUE(platform::testing::RestoreByUser(State.MainWindow));
  Settle();
  Wait(10000);
  EXPECT_EQ(Title(), b_);
  ASSERT_TRUE(Choose(CmdStop));
  ASSERT_TRUE(Choose(CmdContinue));
  EXPECT_EQ(Title(), c_);
  EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
}

TEST_F(ShowTest, APictureThatFailsToLoadShowsItsMessageAndTheShowGoesOn) {
  StartWithThree(1, 1);
  FreeAllEntries();
  std::string broken = WriteFile("broken.bmp", "BM not really a bitmap");
  for (const std::string& name : {a_, broken, std::string(), c_}) ASSERT_EQ(AddEntry(State.MainWindow, name.c_str()), 1);
  ASSERT_TRUE(Choose(CmdRun));
  Wait(1000);
  EXPECT_EQ(CurrentPicture, nullptr);
  EXPECT_EQ(Title(), a_);                  // the title stays
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u);       // and so does the last drawing
  Wait(1000);                              // the empty name fails too
  Wait(1000);
  EXPECT_EQ(Title(), c_);
  // Each box names its file, the empty name as an empty line.
  EXPECT_THAT(BoxTexts(), ElementsAre(std::string(kCannotLoadFile) + "\n" + broken, std::string(kCannotLoadFile) + "\n"));
  EXPECT_EQ(platform::testing::MessageBoxes()[0].owner, State.MainWindow);
  EXPECT_FALSE(State.Running);
}

TEST_F(ShowTest, DroppedFilesJoinARunningShow) {
  StartWithThree(1, 1);
  ASSERT_TRUE(Choose(CmdRun));
  std::string d = WritePicture("d.bmp", 4, 3);
  ASSERT_TRUE(platform::testing::DropFiles(State.MainWindow, {d}));
  Settle();
  EXPECT_EQ(platform::testing::LiveDrops(), 0);
  EXPECT_THAT(ShowTitles(20, 1000), ElementsAre(a_, b_, c_, d));
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(ShowTest, ADroppedDirectoryAddsItsPicturesByName) {
  StartWithThree(1, 1);
  ASSERT_TRUE(Choose(CmdRun));
  std::filesystem::create_directories(Path("dropped/deeper"));
  std::string y = WritePicture("dropped/y.bmp", 4, 3);
  std::string x = WritePicture("dropped/X.bmp", 4, 3);
  WritePicture("dropped/deeper/z.bmp", 4, 3);
  WriteFile("dropped/readme.txt", "not a list to read\n");
  ASSERT_TRUE(platform::testing::DropFiles(State.MainWindow, {Path("dropped")}));
  Settle();
  EXPECT_THAT(ShowTitles(20, 1000), ElementsAre(a_, b_, c_, x, y));
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(ShowTest, DroppingStopsAtTheFirstNameThatFails) {
  ASSERT_NE(Start(), nullptr);
  std::string listed = WriteFile("l.lst", "x.bmp\ny.bmp\n");
  ASSERT_TRUE(platform::testing::DropFiles(State.MainWindow, {a_, listed, Path("gone.bmp"), b_}));
  Settle();
  EXPECT_THAT(EntryNames(), ElementsAre(a_, "x.bmp", "y.bmp"));
  EXPECT_THAT(BoxTexts(), ElementsAre(kCannotOpenScript));
  EXPECT_TRUE(Enabled(CmdRun));  // the menus follow the new list
}

TEST_F(ShowTest, ADroppedNameLongerThanAFullNameIsRefused) {
  ASSERT_NE(Start(), nullptr);
  ASSERT_TRUE(platform::testing::DropFiles(State.MainWindow, {"/" + std::string(300, 'n') + ".bmp", a_}));
  Settle();
  EXPECT_THAT(BoxTexts(), ElementsAre(kNameTooLong));
  EXPECT_TRUE(FileListEmpty());
}

}  // namespace

// A dropped FIFO would hold open() for ever and freeze the window: it is
// refused like any name that is neither picture nor list. Should it wait, a
// writer comes after ten seconds so that the test ends and fails.
TEST_F(ShowTest, ADroppedFifoIsRefusedWithoutWaiting) {
  ASSERT_NE(Start(), nullptr);
  const std::string fifo = Path("dropped.bmp");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> done{false};
  std::thread release([&] {
    for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (done) return;
    int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  });
  ASSERT_TRUE(platform::testing::DropFiles(State.MainWindow, {a_, fifo, b_}));
  Settle();
  done = true;
  release.join();
  EXPECT_THAT(EntryNames(), ElementsAre(a_));
  EXPECT_THAT(BoxTexts(), ElementsAre(kCannotOpenScript));
}

}  // namespace viewer_tests
