// Start-up: the command line, the empty window, the class and the window
// with their Retry/Cancel boxes.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "resio/load_picture.h"
#include "tests/viewer/window_fixture.h"
#include "viewer/alerts.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/window.h"
#include "viewer/startup.h"
#include "viewer/state.h"

namespace viewer_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the program's start with different command lines and checks what it leaves behind. Start
// either returns the main window, whose title, entries and menus are then examined, or returns
// null, and the exit code and the recorded message boxes tell why. Answers to boxes and failing
// allocations have to be arranged before Start, because the boxes come up inside it. Shows run in
// virtual time, which moves on through Wait and ShowTitles. The last tests follow the window to
// its closing and the end of the message loop.
class StartupTest : public WindowTest {};

TEST_F(StartupTest, WithoutArgumentsTheWindowIsEmptyAndHalfTheScreen) {
  ASSERT_NE(Start(), nullptr);
  EXPECT_EQ(Title(), "Vistrel");
  RECT frame{};
  GetWindowRect(State.MainWindow, &frame);
  // 512 by 384 is half of a 1024 by 768 screen in each direction.
  EXPECT_EQ(frame.right - frame.left, 512);
  EXPECT_EQ(frame.bottom - frame.top, 384);
  EXPECT_TRUE(IsWindowVisible(State.MainWindow));
  EXPECT_FALSE(State.Running);
  EXPECT_EQ(State.Repetitions, 1);
  EXPECT_EQ(State.Delay, 5);
  EXPECT_EQ(Scale, 1);
  EXPECT_THAT(BoxTexts(), IsEmpty());
  char className[32] = {};
  GetClassNameA(State.MainWindow, className, sizeof className);
  EXPECT_STREQ(className, "VistrelClass");
  LONG_PTR style = GetWindowLongPtrA(State.MainWindow, GWL_STYLE);
  // Without these two styles the user can neither drag the frame to another size nor maximise the
  // window.
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
  EXPECT_EQ(style & WS_MINIMIZEBOX, WS_MINIMIZEBOX);
  EXPECT_NE(GetWindowLongPtrA(State.MainWindow, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

TEST_F(StartupTest, OnePictureIsShownAndItsOnePassEndsAtOnce) {
  std::string picture = WritePicture("a.bmp", 6, 4, {10, 200, 30});
  ASSERT_NE(Start({picture}), nullptr);
  EXPECT_EQ(Title(), picture);
  // The bytes are red, green and blue from the top: 10 is 0A, 200 is C8 and 30 is 1E.
  EXPECT_EQ(Pixel(0, 0), 0x0AC81Eu);
  EXPECT_FALSE(State.Running);
  EXPECT_TRUE(Enabled(CmdRun));
  EXPECT_FALSE(Enabled(CmdContinue));
  EXPECT_FALSE(Enabled(CmdStop));
  // The one pass has used up its only entry, so Continue has no place to go on from, while Run can
  // start the list again.
  EXPECT_EQ(State.CurrentEntry, nullptr);
}

TEST_F(StartupTest, OptionsAndAListFileGiveAShowOfThreePassesTwoSecondsApart) {
  std::string a = WritePicture("a.bmp", 2, 2);
  std::string b = WritePicture("b.bmp", 2, 2);
  WriteFile("pics.lst", a + "\n" + b + "\n");
  ASSERT_NE(Start({"-r3", "-d2", Path("pics.lst").insert(0, 1, '@')}), nullptr);
  EXPECT_EQ(State.Repetitions, 3);
  EXPECT_EQ(State.Delay, 2);
  EXPECT_TRUE(State.Running);
  // Nothing moves before the delay is over.
  Wait(1999);
  // One millisecond short of the two-second delay the first picture must still be there; the next
  // Wait reaches 2000 and brings the step.
  EXPECT_EQ(Title(), a);
  Wait(1);
  EXPECT_EQ(Title(), b);
  // Three passes over two names make six titles. The first a has gone by, so five remain, counting
  // the b now shown; the show ends before the limit of ten.
  EXPECT_THAT(ShowTitles(10, 2000), ElementsAre(b, a, b, a, b));
  EXPECT_FALSE(State.Running);
}

TEST_F(StartupTest, UnlimitedRepetitionsPlayUntilStop) {
  std::string a = WritePicture("a.bmp", 2, 2);
  std::string b = WritePicture("b.bmp", 2, 2);
  ASSERT_NE(Start({"-r-1", "-d1", a, b}), nullptr);
  std::vector<std::string> titles = ShowTitles(21, 1000);
  EXPECT_EQ(titles.size(), 21u);
  // The titles alternate from a at index 0, so each even index, 20 included, is a again.
  EXPECT_EQ(titles[20], a);
  EXPECT_TRUE(State.Running);
  EXPECT_TRUE(Choose(CmdStop));
  EXPECT_FALSE(State.Running);
  Wait(5000);
  EXPECT_EQ(Title(), a);
}

TEST_F(StartupTest, AnInvalidOptionEndsBeforeAnyWindowExists) {
  EXPECT_EQ(Start({"-x"}), nullptr);
  EXPECT_EQ(ExitCode(), kStartFailed);
  EXPECT_EQ(State.MainWindow, nullptr);
  ASSERT_THAT(BoxTexts(), ElementsAre(kInvalidOption));
  EXPECT_EQ(platform::testing::MessageBoxes()[0].caption, "Vistrel");
  // The box has no owner because the option is refused before a main window exists.
  EXPECT_EQ(platform::testing::MessageBoxes()[0].owner, nullptr);
}

TEST_F(StartupTest, AScaleOptionAloneStartsEmptyAtThatScale) {
  ASSERT_NE(Start({"-2"}), nullptr);
  // A bare number after the dash sets the scale; it is not taken as a name, so the list stays
  // empty.
  EXPECT_EQ(Scale, 2);
  EXPECT_TRUE(FileListEmpty());
  EXPECT_FALSE(Enabled(CmdRun));
}

TEST_F(StartupTest, ANameThatCannotBeReadEndsBeforeAnyWindowExists) {
  std::string picture = WritePicture("a.bmp", 2, 2);
  // The readable first name does not save the start: one name that fails ends it as a whole.
  EXPECT_EQ(Start({picture, Path("unreadable.bmp")}), nullptr);
  EXPECT_EQ(ExitCode(), kStartFailed);
  EXPECT_THAT(BoxTexts(), ElementsAre(kCannotOpenScript));
}

TEST_F(StartupTest, APictureTheReadersRefuseGivesOneBoxNamingIt) {
  // A TGA whose identification field the reader does not take: NULs in its header.
  std::string refused = WriteFile("refused.tga", std::string("\x05\x00\x02\x00\x00\x00\x00\x00\x00\x00", 10) +
                                                     std::string(40, '\n') + std::string(3000, 'x'));
  // Unlike a missing file, this one exists and gets into the list; it fails when the show loads
  // it, after the window is made, so Start still succeeds.
  ASSERT_NE(Start({"-d0", refused}), nullptr);
  // With no delay, two seconds leave ample time for a second attempt, which would add another box.
  Wait(2000);
  EXPECT_THAT(EntryNames(), ElementsAre(refused));
  EXPECT_THAT(BoxTexts(), ElementsAre(std::string(kCannotLoadFile) + "\n" + refused));
  EXPECT_FALSE(State.Running);
}

TEST_F(StartupTest, ADirectoryOnTheCommandLineStartsAShowOfItsPictures) {
  std::filesystem::create_directories(Path("pics/sub"));
  std::string a = WritePicture("pics/a.bmp", 2, 2);
  std::string b = WritePicture("pics/sub/b.bmp", 2, 2);
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {{"-d30", Path("pics")}, {a}},
      {{"-d30", "-R", Path("pics")}, {a, b}},
  };
  for (const Case& c : cases) {
    // The delay of 30 seconds keeps the first picture in the title while the checks run.
    ASSERT_NE(Start(c.arguments), nullptr);
    EXPECT_EQ(EntryNames(), c.entries);
    EXPECT_EQ(Title(), a);
    StartOver();
  }
}

TEST_F(StartupTest, APatternMatchingATextFileReadsItAsAList) {
  std::string a = WritePicture("a.bmp", 2, 2);
  std::filesystem::create_directory(Path("pics"));
  WriteFile("pics/NAMES.TXT", a + "\n" + a + "\n");
  // The pattern is in small letters and the file name in capitals, so the match must ignore case.
  // The list names one picture twice, and both entries are kept.
  ASSERT_NE(Start({Path("pics/*.txt")}), nullptr);
  EXPECT_THAT(EntryNames(), ElementsAre(a, a));
}

TEST_F(StartupTest, APatternMatchingDirectoriesEndsAtTheFirstOne) {
  std::filesystem::create_directory(Path("pics"));
  WritePicture("pics/a.bmp", 2, 2);
  // The folder holds just a.bmp, but as in a Windows file search *.* also matches the entries .
  // and .., which are directories.
  EXPECT_EQ(Start({Path("pics/*.*")}), nullptr);
  EXPECT_THAT(BoxTexts(), ElementsAre(kCannotOpenScript));
}

TEST_F(StartupTest, APatternWithoutMatchesEndsWithoutAMessage) {
  EXPECT_EQ(Start({Path("*.nothing")}), nullptr);
  EXPECT_EQ(ExitCode(), kStartFailed);
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(StartupTest, AClassThatCannotBeRegisteredIsRetriedUntilCancel) {
  WNDCLASSA taken{};
  taken.lpfnWndProc = DefWindowProcA;
  taken.lpszClassName = kClassName;
  // Taking the class name first makes the program's own registration fail each time, so Retry
  // leads to a second box and Cancel ends the start.
  ASSERT_NE(RegisterClassA(&taken), 0);
  platform::testing::AnswerMessageBoxes({IDRETRY, IDCANCEL});
  EXPECT_EQ(Start(), nullptr);
  EXPECT_EQ(ExitCode(), kStartFailed);
  EXPECT_THAT(BoxTexts(), ElementsAre(kRegisterClassFailed, kRegisterClassFailed));
  EXPECT_EQ(platform::testing::MessageBoxes()[0].style, UINT{MB_RETRYCANCEL | MB_ICONERROR});
  UnregisterClassA(kClassName, nullptr);
}

// Without memory for its palette state the window refuses to be created;
// Retry then creates it, and nothing of the failed attempt is left.
TEST_F(StartupTest, AllocationFailureAtCreationRefusesTheWindowUntilRetried) {
  for (int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    // The number picks which allocation fails. With 2 the first one succeeds, so the refused
    // attempt holds a block that it must give back.
    platform::testing::FailAllocation(platform::testing::AllocKind::Local, failing);
    platform::testing::AnswerMessageBoxes({IDRETRY});
    HWND window = Start();
    ASSERT_NE(window, nullptr);
    EXPECT_THAT(BoxTexts(), ElementsAre(kWindowCreationFailed));
    EXPECT_EQ(Title(), "Vistrel");
    EXPECT_TRUE(Enabled(CmdAdd));
    DestroyWindow(window);
    Settle();
    // Counted after the window is destroyed and its own blocks are gone, so anything left would
    // come from the failed attempt.
    EXPECT_EQ(platform::testing::LiveBlocks(platform::testing::AllocKind::Local), 0);
    platform::testing::Reset();
    ResetProgramState();
    platform::testing::UseWindowRegistry(Path("windows"));
  }
}

TEST_F(StartupTest, CancelAfterAFailedCreationEndsTheProgram) {
  // Here the failure lasts, unlike the single one above, so Retry meets it again.
  platform::testing::FailAllocation(platform::testing::AllocKind::Local, 1, true);
  platform::testing::AnswerMessageBoxes({IDRETRY, IDCANCEL});
  EXPECT_EQ(Start(), nullptr);
  EXPECT_EQ(ExitCode(), kStartFailed);
  EXPECT_THAT(BoxTexts(), ElementsAre(kWindowCreationFailed, kWindowCreationFailed));
  platform::testing::StopFailingAllocations();
}

TEST_F(StartupTest, ClosingTheWindowEndsTheLoopWithCodeZero) {
  ASSERT_NE(Start(), nullptr);
  EXPECT_TRUE(Choose(CmdExit));
  EXPECT_EQ(State.MainWindow, nullptr);
  MSG message{};
  // Closing leaves the quit message in the queue; its wParam is the exit code that a message loop
  // would return.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 0u);
}

// The program's own loop: dialog keys reach the information window, and the
// loop ends with the quit message's code once the window is closed.
TEST_F(StartupTest, TheMessageLoopOffersMessagesToTheInformationWindowFirst) {
  std::string picture = WritePicture("a.bmp", 5, 4);
  ASSERT_NE(Start({picture}), nullptr);
  ASSERT_TRUE(Choose(CmdInformation));
  ASSERT_NE(InfoWindow, nullptr);
  std::string typeAfterKeys;
  platform::testing::WhenIdle([] {
    platform::testing::PressKey(InfoWindow, VK_TAB, '\t');
    platform::testing::PressKey(InfoWindow, VK_RETURN, '\r');
    platform::testing::PressKey(InfoWindow, VK_ESCAPE, 27);
  });
  // Queued behind the key presses, this action reads the field once they have been made. A type
  // still reading BMP shows that Return and Escape did not close the information window. The text
  // is copied out because Exit closes the windows before the loop returns.
  platform::testing::WhenIdle([&] {
    char text[20] = {};
    GetDlgItemTextA(InfoWindow, kTypeField, text, sizeof text);
    typeAfterKeys = text;
    platform::testing::ChooseMenuItem(State.MainWindow, CmdExit);
  });
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(typeAfterKeys, "BMP");
  EXPECT_EQ(State.MainWindow, nullptr);
}

}  // namespace
}  // namespace viewer_tests
