// The commands with file dialogs and questions: Open, Add, Save, Clear,
// Exit, and the Help menu.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "platform/comdlg.h"
#include "platform/kernel.h"
#include "resio/picture.h"
#include "platform/testing.h"
#include "tests/viewer/window_fixture.h"
#include "viewer/alerts.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/show.h"
#include "viewer/state.h"

namespace viewer_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

class CommandsTest : public WindowTest {
 protected:
  std::string Setting(const char* key) {
    // ReadDirectorySetting is passed no length, so the buffer has the size set aside for settings.
    char value[kSettingSize];
    ReadDirectorySetting(key, value);
    return value;
  }
};

TEST_F(CommandsTest, OpenShowsTheChosenPictureAndRemembersItsDirectory) {
  std::filesystem::create_directory(Path("pics"));
  std::string picture = WritePicture("pics/open me.bmp", 30, 20, {1, 2, 3});
  ASSERT_NE(Start(), nullptr);
  // The initialDir checked below has to come from this entry. Once the picture is open, the
  // setting holds the picture's directory instead.
  WritePrivateProfileStringA("Paths", "Images", "/start/here", "vistrel.ini");
  // The 3 is the filter selected when the dialog closes. State.FilterIndex takes it over, whereas
  // the dialog itself was opened with filter 1.
  platform::testing::AnswerFileDialog({picture}, 3);
  ASSERT_TRUE(Choose(CmdOpen));
  EXPECT_EQ(Title(), picture);
  ASSERT_NE(CurrentPicture, nullptr);
  EXPECT_EQ(CurrentPicture->Width, 30);
  // Red is in the highest of the three bytes, so {1, 2, 3} reads as 0x010203.
  EXPECT_EQ(Pixel(0, 0), 0x010203u);
  EXPECT_EQ(Setting(kImagesKey), Path("pics"));
  EXPECT_EQ(State.FilterIndex, 3);
  EXPECT_TRUE(FileListEmpty());  // Open leaves the list alone
  ASSERT_EQ(platform::testing::FileDialogs().size(), 1u);
  const auto& dialog = platform::testing::FileDialogs()[0];
  EXPECT_FALSE(dialog.save);
  EXPECT_EQ(dialog.owner, State.MainWindow);
  EXPECT_EQ(dialog.title, "Open File");
  EXPECT_EQ(dialog.initialDir, "/start/here");
  EXPECT_EQ(dialog.filterIndex, 1);
  // Compares just these three flags and leaves the others open; multiple selection has to be off,
  // since Open shows one picture.
  EXPECT_EQ(dialog.flags & (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT),
            OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
  EXPECT_THAT(dialog.filters, ElementsAre(Pair("Bitmap image files", "*.BMP;*.DIB;*.RLE"),
                                          Pair("Other image files", "*.PCX;*.GIF;*.TGA;*.IFF"),
                                          Pair("File lists", "*.LST"), Pair("All files", "*.*")));
}

TEST_F(CommandsTest, OpenOfAFileThatIsNoPictureKeepsTheLastDrawing) {
  std::string picture = WritePicture("a.bmp", 8, 8, {9, 9, 9});
  // Begins with the signature of a GIF but cannot be loaded as one, so the refusal comes from the
  // reader and not from the file dialog.
  std::string text = WriteFile("notes.gif", "GIF89a not read");
  ASSERT_NE(Start({picture}), nullptr);
  platform::testing::AnswerFileDialog({text});
  ASSERT_TRUE(Choose(CmdOpen));
  EXPECT_THAT(BoxTexts(), ElementsAre(std::string(kCannotLoadFile) + "\n" + text));
  // The failed load leaves no current picture, yet the title and the pixels are still those of the
  // picture drawn before.
  EXPECT_EQ(CurrentPicture, nullptr);
  EXPECT_EQ(Title(), picture);
  EXPECT_EQ(Pixel(0, 0), 0x090909u);
}

TEST_F(CommandsTest, CancelledOpenFitsAndDrawsTheCurrentPictureAgain) {
  std::string picture = WritePicture("a.bmp", 300, 160, {50, 60, 70});
  ASSERT_NE(Start({picture}), nullptr);
  int width = 0, height = 0;
  ClientSize(&width, &height);
  EXPECT_EQ(width, 300);
  // The window was fitted at scale 1. The cancelled dialog below has to bring it to the new scale,
  // 300x160 becoming 150x80.
  Scale = 2;  // as the Window Options dialog sets it
  platform::testing::CancelFileDialog();
  ASSERT_TRUE(Choose(CmdOpen));
  ClientSize(&width, &height);
  EXPECT_EQ(width, 150);
  EXPECT_EQ(height, 80);
  // The last pixel in the lower right corner of the 150x80 window; {50, 60, 70} is 0x323C46.
  EXPECT_EQ(Pixel(149, 79), 0x323C46u);
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(CommandsTest, AddTakesEverySelectedNameEvenWithSpaces) {
  std::filesystem::create_directory(Path("my pics"));
  std::string a = WritePicture("my pics/a one.bmp", 2, 2);
  std::string b = WritePicture("my pics/b two.bmp", 2, 2);
  std::string list = WriteFile("my pics/more.lst", "x.bmp\n");
  ASSERT_NE(Start(), nullptr);
  // The list file stands between the two pictures, so its line x.bmp has to come out between them
  // and the order of selection is kept.
  platform::testing::AnswerFileDialog({a, list, b}, 4);
  ASSERT_TRUE(Choose(CmdAdd));
  EXPECT_THAT(EntryNames(), ElementsAre(a, "x.bmp", b));
  EXPECT_EQ(Setting(kImagesKey), Path("my pics"));
  EXPECT_EQ(State.FilterIndex, 4);
  // Run is greyed while the list is empty, so it has to follow the new entries.
  EXPECT_TRUE(Enabled(CmdRun));
  const auto& dialog = platform::testing::FileDialogs().back();
  EXPECT_EQ(dialog.title, "Add File");
  EXPECT_NE(dialog.flags & OFN_ALLOWMULTISELECT, 0u);

  // One chosen file comes back as its full name.
  platform::testing::AnswerFileDialog({b});
  ASSERT_TRUE(Choose(CmdAdd));
  EXPECT_EQ(EntryNames().back(), b);
  EXPECT_EQ(platform::testing::FileDialogs().back().filterIndex, 4);  // shared with Open
}

TEST_F(CommandsTest, AddStopsAtTheFirstSelectedNameThatFails) {
  std::string a = WritePicture("a.bmp", 2, 2);
  // Read as a list, this is one line of 400 characters, too long for a name. The file after it is
  // not tried.
  std::string bad = WriteFile("bad.bmp", std::string(400, 'l'));
  std::string c = WritePicture("c.bmp", 2, 2);
  ASSERT_NE(Start(), nullptr);
  platform::testing::AnswerFileDialog({a, bad, c});
  ASSERT_TRUE(Choose(CmdAdd));
  EXPECT_THAT(EntryNames(), ElementsAre(a));
  EXPECT_THAT(BoxTexts(), ElementsAre(kNameTooLong));
  // Cancelling leaves what the interrupted Add had already entered.
  platform::testing::CancelFileDialog();
  ASSERT_TRUE(Choose(CmdAdd));
  EXPECT_THAT(EntryNames(), ElementsAre(a));
}

TEST_F(CommandsTest, SaveWritesTheListThatReadsBackTheSame) {
  std::string a = WritePicture("a.bmp", 2, 2);
  std::string b = WritePicture("b.bmp", 2, 2);
  std::filesystem::create_directory(Path("lists"));
  // The same name appears twice, so the round trip also shows that duplicates and their order
  // survive.
  ASSERT_NE(Start({a, b, a}), nullptr);
  Command(CmdStop);
  std::string saved = Path("lists/show.lst");
  platform::testing::AnswerFileDialog({saved});
  ASSERT_TRUE(Choose(CmdSave));
  // One name to a line, each ended by a line feed, which is the form AddName reads as a list file.
  EXPECT_EQ(ReadFile(saved), a + "\n" + b + "\n" + a + "\n");
  EXPECT_EQ(Setting(kFileListsKey), Path("lists"));
  const auto& dialog = platform::testing::FileDialogs().back();
  EXPECT_TRUE(dialog.save);
  EXPECT_EQ(dialog.title, "Save File List");
  EXPECT_EQ(dialog.filterIndex, 1);
  EXPECT_NE(dialog.flags & OFN_OVERWRITEPROMPT, 0u);
  EXPECT_THAT(dialog.filters, ElementsAre(Pair("File lists", "*.LST"), Pair("All files", "*.*")));

  // Empties the list, so that the entries checked below can come from the saved file alone.
  FreeAllEntries();
  platform::testing::AnswerFileDialog({saved});
  ASSERT_TRUE(Choose(CmdAdd));
  EXPECT_THAT(EntryNames(), ElementsAre(a, b, a));
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(CommandsTest, SaveFailuresSayWhatWentWrongAndKeepTheOldFile) {
  std::string a = WritePicture("a.bmp", 2, 2);
  ASSERT_NE(Start({a}), nullptr);
  // With a line feed each, these 40 names take 40 * 251 = 10040 bytes in the saved list, far more
  // than the limit of 2000 set below.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(AddEntry(State.MainWindow, std::string(250, 'e').c_str()), 1);

  Command(CmdStop);
  // The first failure: the directory does not exist, so the file cannot be opened at all.
  platform::testing::AnswerFileDialog({Path("missing/dir/x.lst")});
  ASSERT_TRUE(Choose(CmdSave));

  std::string old = WriteFile("old.lst", "kept\n");
  struct sigaction ignore {}, previous {};
  // Writing past the file size limit raises SIGXFSZ, which ends the process by default. While it
  // is ignored, the write returns an error that the program can report.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit limit{}, saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  limit = saved;
  // Lowers the soft limit alone, because a process without privileges cannot raise its hard limit
  // again.
  limit.rlim_cur = 2000;
  setrlimit(RLIMIT_FSIZE, &limit);
  platform::testing::AnswerFileDialog({old});
  platform::testing::AnswerMessageBoxes({IDYES});  // replace it
  Command(CmdSave);
  // The limit and the signal setting hold for the whole process. Both are put back before the
  // checks, since a failing ASSERT would leave the test and skip this.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  std::vector<std::string> texts = BoxTexts();
  // The missing directory, the question whether to replace the file, and the write error, in this
  // order. The question is texts[1], whose wording is not checked here.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], kCannotOpenForWriting);
  EXPECT_EQ(texts[2], kFileWriteError);
  // The write failed after the user had agreed to replace the file, and the old contents still
  // have to be there.
  EXPECT_EQ(ReadFile(old), "kept\n");
}

TEST_F(CommandsTest, ClearAsksFirstAndOnlyYesEmptiesTheList) {
  std::string a = WritePicture("a.bmp", 2, 2);
  ASSERT_NE(Start({"-d1", a, a}), nullptr);
  Command(CmdStop);
  platform::testing::AnswerMessageBoxes({IDNO});
  ASSERT_TRUE(Choose(CmdClear));
  EXPECT_EQ(EntryNames().size(), 2u);
  ASSERT_EQ(platform::testing::MessageBoxes().size(), 1u);
  const auto& box = platform::testing::MessageBoxes()[0];
  EXPECT_EQ(box.text, "Are you sure you want to clear all\nfiles from the file list");
  EXPECT_EQ(box.caption, "Vistrel");
  // The masks pick out the buttons and the icon, so other style bits may be set.
  EXPECT_EQ(box.style & (MB_TYPEMASK | MB_ICONMASK), UINT{MB_YESNO | MB_ICONQUESTION});
  EXPECT_EQ(box.owner, State.MainWindow);
  EXPECT_TRUE(Enabled(CmdContinue));  // No changes nothing

  platform::testing::AnswerMessageBoxes({IDYES});
  // Yes also drops the entry at which a stopped show would go on, so Continue turns grey together
  // with Run.
  ASSERT_TRUE(Choose(CmdClear));
  EXPECT_TRUE(FileListEmpty());
  EXPECT_EQ(State.CurrentEntry, nullptr);
  EXPECT_FALSE(Enabled(CmdContinue));
  EXPECT_FALSE(Enabled(CmdRun));

  platform::testing::ClearMessageBoxes();
  Command(CmdClear);  // an empty list asks nothing
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(CommandsTest, ExitDuringAShowStopsItAndClosesTheWindow) {
  std::string a = WritePicture("a.bmp", 2, 2);
  // A count of -1 repeats without end, so the show cannot finish by itself before Exit arrives.
  ASSERT_NE(Start({"-r-1", a}), nullptr);
  EXPECT_TRUE(State.Running);
  Command(CmdExit);
  EXPECT_FALSE(State.Running);
  // Closing the window clears State.MainWindow, so null shows that Exit did more than stop the
  // show.
  EXPECT_EQ(State.MainWindow, nullptr);
}

TEST_F(CommandsTest, IndexShowsTheHelpPageAndClosingTheWindowClosesIt) {
  ASSERT_NE(Start(), nullptr);
  ASSERT_TRUE(Choose(CmdIndex));
  ASSERT_EQ(platform::testing::HelpRequests().size(), 1u);
  EXPECT_EQ(platform::testing::HelpRequests()[0].requested, "vistrel.hlp");
  EXPECT_EQ(platform::testing::HelpRequests()[0].owner, State.MainWindow);
  // The program asks for vistrel.hlp, and the page opened for it is an HTML one.
  EXPECT_NE(platform::testing::HelpRequests()[0].page.find("vistrel.html"), std::string::npos);
  EXPECT_TRUE(platform::testing::HelpOpen());
  DestroyWindow(State.MainWindow);
  Settle();
  EXPECT_FALSE(platform::testing::HelpOpen());
}

TEST_F(CommandsTest, UnknownCommandsDoNothing) {
  ASSERT_NE(Start(), nullptr);
  // A menu command carries its identifier in the low 16 bits of wParam with the high word 0. The
  // cast keeps to that form, turning -1 into 0xFFFF.
  for (int id : {0, 1, 1002, 9999, -1}) EXPECT_EQ(SendMessageA(State.MainWindow, WM_COMMAND, static_cast<WORD>(id), 0), 0);
  EXPECT_THAT(BoxTexts(), IsEmpty());
  EXPECT_TRUE(platform::testing::FileDialogs().empty());
}

}  // namespace
}  // namespace viewer_tests
