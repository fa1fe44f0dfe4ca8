// The five dialogs, driven as a user drives them: what each shows when it
// opens, and what its buttons and fields change.
#include <functional>

#include "platform/testing.h"
#include "tests/support/tga_builder.h"
#include "tests/viewer/window_fixture.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/state.h"

namespace viewer_tests {
namespace {

using ::testing::ElementsAre;

class DialogsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A fatal failure in SetUp skips the test body, so the steps can rely on State.MainWindow.
    ASSERT_NE(Start(), nullptr);
  }
  // Runs each step inside the dialog the command opens, one step each time
  // the dialog waits for the user.
  void InDialog(UINT command, const char* caption, std::vector<std::function<void(HWND)>> steps) {
    for (auto& step : steps) {
      // Queued before the command is sent, because a modal dialog keeps SendMessageA from
      // returning. The caption pointer and the step are captured by value, as the action runs
      // after this loop has moved on.
      platform::testing::WhenIdle([caption, step] {
        HWND dialog = platform::testing::FindDialog(caption);
        ASSERT_NE(dialog, nullptr) << caption;
        step(dialog);
      });
    }
    // Returns once the dialog is closed, so the last step has to press a button or key that closes
    // it.
    result_ = SendMessageA(State.MainWindow, WM_COMMAND, command, 0);
    Settle();
    // A step left over means that the dialog closed earlier than the test expected, and the checks
    // in that step did not run.
    EXPECT_EQ(platform::testing::PendingIdleActions(), 0);
    EXPECT_EQ(platform::testing::FindDialog(caption), nullptr) << caption << " is still open";
  }
  static std::string Text(HWND dialog, int id) {
    char text[64] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  static bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
  static bool Live(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  static void Type(HWND dialog, int id, const std::string& text) {
    // Typed text is added to what the field holds, so the old value is cleared first.
    SetDlgItemTextA(dialog, id, "");
    platform::testing::TypeText(GetDlgItem(dialog, id), text);
  }
  static void Press(HWND dialog, int id) { ASSERT_TRUE(platform::testing::PressButton(dialog, id)) << id; }

  // Starts at a value that no test expects.
  LRESULT result_ = -1;
};

TEST_F(DialogsTest, DisplayOptionsWithUnlimitedRepetitionsShowAnEmptyGreyCount) {
  State.Repetitions = -1;
  State.Delay = 7;
  // Each of these starts at the opposite of what is expected, so a step that did not run cannot
  // let a check pass.
  bool unlimited = false, specify = true, countLive = true, countLiveAfter = false;
  std::string count, delay;
  InDialog(CmdDisplay, "Display Options",
           {[&](HWND d) {
              unlimited = Checked(d, kUnlimitedButton);
              specify = Checked(d, kSpecifyButton);
              count = Text(d, kRepetitionsField);
              countLive = Live(d, kRepetitionsField);
              delay = Text(d, kDelayField);
              // The effect on the count field is looked at in the next step, when the dialog has
              // handled the press and waits again.
              Press(d, kSpecifyButton);
            },
            [&](HWND d) {
              countLiveAfter = Live(d, kRepetitionsField);
              EXPECT_FALSE(Checked(d, kUnlimitedButton));
              Type(d, kRepetitionsField, "3");
              Press(d, IDOK);
            }});
  EXPECT_TRUE(unlimited);
  EXPECT_FALSE(specify);
  EXPECT_EQ(count, "");
  EXPECT_FALSE(countLive);
  EXPECT_EQ(delay, "7");
  EXPECT_TRUE(countLiveAfter);
  EXPECT_EQ(result_, 1);
  // The typed count replaces the -1 that stood for unlimited.
  EXPECT_EQ(State.Repetitions, 3);
}

TEST_F(DialogsTest, DisplayOptionsReadTheFieldsAsAtoiDoes) {
  struct Case {
    const char* count;
    const char* delay;
    int repetitions, delaySeconds;
  };
  // Empty or non-numeric text gives 0, and a typed -1 is stored as the unlimited count. The fields
  // take five characters, so typing 1234567 leaves 12345 and 9876543 leaves 98765.
  for (Case c : {Case{"", "0", 0, 0}, Case{"abc", "12x", 0, 12}, Case{"-1", "3", -1, 3},
                 Case{"1234567", "9876543", 12345, 98765}}) {
    SCOPED_TRACE(c.count);
    // The third case stores -1, and with that the next dialog would open with its count field
    // greyed. A plain count keeps the field live for typing.
    State.Repetitions = 2;
    InDialog(CmdDisplay, "Display Options", {[&](HWND d) {
               Type(d, kRepetitionsField, c.count);
               Type(d, kDelayField, c.delay);
               Press(d, IDOK);
             }});
    EXPECT_EQ(State.Repetitions, c.repetitions);
    EXPECT_EQ(State.Delay, c.delaySeconds);
  }
}

TEST_F(DialogsTest, DisplayOptionsCancelChangesNothing) {
  State.Repetitions = 4;
  State.Delay = 9;
  bool countLive = false;
  InDialog(CmdDisplay, "Display Options", {[&](HWND d) {
             countLive = Live(d, kRepetitionsField);
             EXPECT_EQ(Text(d, kRepetitionsField), "4");
             // This press and the typing below change the dialog's controls alone; State takes the
             // values over on OK.
             Press(d, kUnlimitedButton);
             Type(d, kDelayField, "1");
           },
           [&](HWND d) {
             EXPECT_FALSE(Live(d, kRepetitionsField));
             EXPECT_FALSE(Checked(d, kSpecifyButton));
             Press(d, IDCANCEL);
           }});
  EXPECT_TRUE(countLive);
  // The command returns 0 after Cancel and 1 after OK.
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(State.Repetitions, 4);
  EXPECT_EQ(State.Delay, 9);
}

TEST_F(DialogsTest, WindowOptionsShowTheScaleAndOkSetsTheChosenOne) {
  Scale = 3;
  std::vector<bool> checked;
  InDialog(CmdWindow, "Window Options", {[&](HWND d) {
             // Identifiers 201 to 204 are the buttons for scales 1 to 4, so scale 3 has to show
             // 203 checked.
             for (int id = 201; id <= 204; ++id) checked.push_back(Checked(d, id));
             Press(d, 202);
           },
           [&](HWND d) {
             EXPECT_TRUE(Checked(d, 202));
             EXPECT_FALSE(Checked(d, 203));
             Press(d, IDOK);
           }});
  EXPECT_THAT(checked, ElementsAre(false, false, true, false));
  EXPECT_EQ(Scale, 2);
  EXPECT_EQ(result_, 0);  // the command's result
}

TEST_F(DialogsTest, WindowOptionsCancelKeepsTheScaleWhateverWasClicked) {
  Scale = 3;
  InDialog(CmdWindow, "Window Options", {[&](HWND d) {
             Press(d, 201);
             Press(d, 204);
           },
           [&](HWND d) {
             // The click did reach the dialog, so the unchanged scale below is due to Cancel and
             // not to a lost click.
             EXPECT_TRUE(Checked(d, 204));
             Press(d, IDCANCEL);
           }});
  EXPECT_EQ(Scale, 3);
}

TEST_F(DialogsTest, FileListDeletesTheSelectedRowAndGreysDeleteWhenEmpty) {
  // AddEntry takes the names as they are; no such files exist.
  for (const char* name : {"one.bmp", "two.bmp", "three.bmp"}) ASSERT_EQ(AddEntry(State.MainWindow, name), 1);
  // The current entry is two.bmp, the first one deleted below, so the deletions also have to move
  // State.CurrentEntry.
  State.CurrentEntry = EntryAt(1);
  std::vector<std::string> rows;
  LRESULT selectionAfterDelete = 0;
  bool deleteLiveAtEnd = true;
  auto rowsOf = [](HWND d) {
    std::vector<std::string> texts;
    HWND list = GetDlgItem(d, kFileListBox);
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // LB_GETTEXT is told no buffer size, so the array has to be longer than the rows it reads.
      char text[300] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      texts.emplace_back(text);
    }
    return texts;
  };
  InDialog(CmdList, "File List",
           {[&](HWND d) {
              rows = rowsOf(d);
              EXPECT_TRUE(Live(d, kDeleteButton));
              Press(d, kDeleteButton);  // no row selected: nothing happens
            },
            [&](HWND d) {
              // Still three rows, so the press without a selection deleted nothing.
              EXPECT_EQ(rowsOf(d).size(), 3u);
              platform::testing::SelectListItem(GetDlgItem(d, kFileListBox), 1);
              Press(d, kDeleteButton);
            },
            [&](HWND d) {
              // A deletion leaves no row selected, which is why each later step selects its row
              // again.
              selectionAfterDelete = SendDlgItemMessageA(d, kFileListBox, LB_GETCURSEL, 0, 0);
              EXPECT_THAT(rowsOf(d), ElementsAre("one.bmp", "three.bmp"));
              platform::testing::SelectListItem(GetDlgItem(d, kFileListBox), 0);
              Press(d, kDeleteButton);
            },
            [&](HWND d) {
              // three.bmp has moved up to row 0 and is the last row left.
              platform::testing::SelectListItem(GetDlgItem(d, kFileListBox), 0);
              Press(d, kDeleteButton);
            },
            [&](HWND d) {
              deleteLiveAtEnd = Live(d, kDeleteButton);
              Press(d, IDCANCEL);  // "Close"
            }});
  EXPECT_THAT(rows, ElementsAre("one.bmp", "two.bmp", "three.bmp"));
  EXPECT_EQ(selectionAfterDelete, LB_ERR);
  EXPECT_FALSE(deleteLiveAtEnd);
  EXPECT_TRUE(FileListEmpty());
  // Has to be null once the list is empty, because the entry it pointed at is gone.
  EXPECT_EQ(State.CurrentEntry, nullptr);
  // The dialog was closed with IDCANCEL, yet the command returns IDOK.
  EXPECT_EQ(result_, IDOK);
}

TEST_F(DialogsTest, DeletingTheCurrentEntryAfterStopContinuesWithTheNextOne) {
  std::string a = WritePicture("a.bmp", 2, 2), b = WritePicture("b.bmp", 2, 2), c = WritePicture("c.bmp", 2, 2);
  for (const std::string* name : {&a, &b, &c}) ASSERT_EQ(AddEntry(State.MainWindow, name->c_str()), 1);
  State.Delay = 1;
  ASSERT_TRUE(Choose(CmdRun));  // shows a, points at b
  ASSERT_TRUE(Choose(CmdStop));
  InDialog(CmdList, "File List", {[&](HWND d) {
             // Row 1 is b, the entry the stopped show would display next.
             platform::testing::SelectListItem(GetDlgItem(d, kFileListBox), 1);
             Press(d, kDeleteButton);
           },
           [&](HWND d) { Press(d, IDCANCEL); }});
  // With b gone, c has moved to index 1, and the show has to go on there.
  EXPECT_EQ(State.CurrentEntry, EntryAt(1));
  EXPECT_TRUE(Enabled(CmdContinue));
  ASSERT_TRUE(Choose(CmdContinue));
  EXPECT_EQ(Title(), c);
}

TEST_F(DialogsTest, AboutShowsTheVersionAndClosesWithOkOrEscape) {
  std::string version;
  InDialog(CmdAbout, "About Vistrel", {[&](HWND d) {
             version = Text(d, -1);  // the first control without an id is the label
             Press(d, IDOK);
           }});
  EXPECT_EQ(version, "Vistrel Version 2.00");
  // Escape is the single step, so if it did not close the dialog the command would not return.
  InDialog(CmdAbout, "About Vistrel", {[&](HWND d) { platform::testing::PressKey(d, VK_ESCAPE); }});
}

// The information window is not modal and stays open beside the main window, so these tests look
// at it directly instead of queuing steps.
class InformationTest : public WindowTest {
 protected:
  static std::vector<std::string> Fields() {
    std::vector<std::string> texts;
    // Relies on the field identifiers being consecutive from kTypeField to kPaletteField. The
    // window has to be open, since the texts are read through InfoWindow.
    for (int id = kTypeField; id <= kPaletteField; ++id) {
      char text[32] = {};
      GetDlgItemTextA(InfoWindow, id, text, sizeof text);
      texts.emplace_back(text);
    }
    return texts;
  }
};

TEST_F(InformationTest, TogglingOpensAndClosesTheWindowWithTheCheckMark) {
  ASSERT_NE(Start(), nullptr);
  ASSERT_TRUE(Choose(CmdInformation));
  ASSERT_NE(InfoWindow, nullptr);
  EXPECT_TRUE(IsWindowVisible(InfoWindow));
  EXPECT_TRUE(platform::testing::MenuItem(State.MainWindow, CmdInformation).checked);
  EXPECT_EQ(platform::testing::WindowText(InfoWindow), "Image Information");
  EXPECT_EQ(GetWindowLongPtrA(InfoWindow, GWL_STYLE) & WS_SYSMENU, 0);  // no close box
  // Without a system menu the user has no way to close the window, which leaves the menu command,
  // and that command also keeps the check mark right.
  EXPECT_FALSE(platform::testing::CloseByUser(InfoWindow));
  EXPECT_THAT(Fields(), ElementsAre("", "", "", "", ""));  // no picture yet
  // InfoWindow is null after closing, so the old handle is kept to ask whether the window itself
  // is gone.
  HWND info = InfoWindow;
  ASSERT_TRUE(Choose(CmdInformation));
  EXPECT_EQ(InfoWindow, nullptr);
  EXPECT_FALSE(IsWindow(info));
  EXPECT_FALSE(platform::testing::MenuItem(State.MainWindow, CmdInformation).checked);
}

TEST_F(InformationTest, TheNextDrawnPictureFillsTheFields) {
  std::string bmp = WritePicture("a.bmp", 12, 7);
  fixtures::TgaFile tga;
  tga.width = 3;
  tga.height = 2;
  // The depth given here decides whether a fourth byte is stored, so it has to equal the
  // pixelDepth field below. Two rows of three colours match the 3x2 size.
  tga.pixels = fixtures::TgaPixels({{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}}, 32);
  tga.pixelDepth = 32;
  std::string targa = WriteBytes("b.tga", tga.Build());
  ASSERT_NE(Start({"-d1", bmp, targa}), nullptr);
  // Stops the show at the first picture, so the information window opens on the BMP and the TGA is
  // still to come.
  ASSERT_TRUE(Choose(CmdStop));
  ASSERT_TRUE(Choose(CmdInformation));
  // Opened while a picture exists, it shows that picture at once.
  EXPECT_THAT(Fields(), ElementsAre("BMP", "12x7", "24", "1", "No"));
  ASSERT_TRUE(Choose(CmdContinue));
  // The window stays open and follows the show. The file stores 32 bits per pixel but 24 are
  // shown, so the fourth byte does not count towards the depth.
  EXPECT_THAT(Fields(), ElementsAre("TGA", "3x2", "24", "0", "No"));
}

TEST_F(InformationTest, ItsDialogKeysDoNotDisturbIt) {
  std::string bmp = WritePicture("a.bmp", 5, 5);
  ASSERT_NE(Start({bmp}), nullptr);
  ASSERT_TRUE(Choose(CmdInformation));
  // In an ordinary dialog Return can press a default button and close it. Here the window and its
  // fields have to stay as they are.
  platform::testing::PressKey(InfoWindow, VK_RETURN);
  Settle();
  ASSERT_NE(InfoWindow, nullptr);
  EXPECT_THAT(Fields(), ElementsAre("BMP", "5x5", "24", "1", "No"));
}

}  // namespace
}  // namespace viewer_tests
