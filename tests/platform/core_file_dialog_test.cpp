// The Open and Save As dialogs: what the program asked for, and the choice
// written back in the platform's format after the checks the flags ask for.
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "platform/comdlg.h"
#include "platform/core/file_dialogs.h"
#include "tests/platform/core_test_support.h"

namespace core_test {
namespace {

// Each description and each pattern list ends with a zero, and the literal's own terminator adds
// the second zero that closes the whole list. Filter indexes count from 1, so the index 2 set in
// SetUp selects "File lists".
constexpr char kFilter[] = "Bitmap image files\0*.BMP;*.DIB;*.RLE\0File lists\0*.LST\0All files\0*.*\0";

// Each test gets a fresh directory with three real files and a request that is valid as it stands,
// so a test changes only the fields it is about. The request points into file_ and title_, which
// is why results are read from those buffers.
class FileDialogTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/orvo-core-files-XXXXXX";
    directory_ = mkdtemp(pattern);
    for (const char* name : {"a.bmp", "b c.bmp", "list.lst"}) std::ofstream(directory_ + "/" + name) << "x";
    // lpstrFile is read as well as written: text already in the buffer becomes the initial name,
    // so it must start out as an empty string.
    std::memset(file_, 0, sizeof file_);
    dialog_ = OPENFILENAMEA{};
    dialog_.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog_.hwndOwner = nullptr;
    dialog_.lpstrFilter = kFilter;
    dialog_.nFilterIndex = 2;
    dialog_.lpstrFile = file_;
    dialog_.nMaxFile = sizeof file_;
    dialog_.lpstrFileTitle = title_;
    dialog_.nMaxFileTitle = sizeof title_;
    dialog_.lpstrInitialDir = "/initial";
    dialog_.lpstrTitle = "Open File";
    dialog_.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  }
  void TearDown() override {
    CoreTest::TearDown();
    std::filesystem::remove_all(directory_);
  }
  std::string Path(const char* name) const { return directory_ + "/" + name; }

  std::string directory_;
  char file_[4096];
  char title_[256];
  OPENFILENAMEA dialog_;
};

TEST_F(FileDialogTest, TheRequestIsRecordedAndACancelIsTheDefault) {
  std::strcpy(file_, "start.bmp");
  EXPECT_FALSE(GetOpenFileNameA(&dialog_));
  // FALSE alone does not tell a cancel from a failure; only the extended error does, and it is
  // zero for a cancel.
  EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is no error";
  ASSERT_EQ(pt::FileDialogs().size(), 1u);
  const pt::FileDialogRecord& record = pt::FileDialogs()[0];
  EXPECT_FALSE(record.save);
  ASSERT_EQ(record.filters.size(), 3u);
  EXPECT_EQ(record.filters[0], (std::pair<std::string, std::string>{"Bitmap image files", "*.BMP;*.DIB;*.RLE"}));
  EXPECT_EQ(record.filters[2].second, "*.*");
  EXPECT_EQ(record.filterIndex, 2);
  EXPECT_EQ(record.initialDir, "/initial");
  EXPECT_EQ(record.initialName, "start.bmp");
  EXPECT_EQ(record.title, "Open File");
  EXPECT_EQ(record.flags, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR);
}

TEST_F(FileDialogTest, OneChoiceComesBackAsItsFullNameWithTitleAndFilter) {
  // The answer picks filter 1 while the request asked for 2, so the later check proves that the
  // index is written back.
  pt::AnswerFileDialog({Path("b c.bmp")}, 1);
  ASSERT_TRUE(GetOpenFileNameA(&dialog_));
  EXPECT_EQ(std::string(file_), Path("b c.bmp"));
  EXPECT_STREQ(title_, "b c.bmp");
  EXPECT_EQ(dialog_.nFilterIndex, 1u);
  // Both offsets count from the start of file_. The first leads to the name after the last slash,
  // the second to the character after the dot.
  EXPECT_EQ(std::string(file_ + dialog_.nFileOffset), "b c.bmp");
  EXPECT_STREQ(file_ + dialog_.nFileExtension, "bmp");
}

TEST_F(FileDialogTest, SeveralChoicesComeBackAsDirectoryAndZeroEndedNames) {
  dialog_.Flags |= OFN_ALLOWMULTISELECT;
  pt::AnswerFileDialog({Path("a.bmp"), Path("b c.bmp")});
  ASSERT_TRUE(GetOpenFileNameA(&dialog_));
  // The explicit length keeps the inner zeros, which would otherwise cut the string short: 1 + 5 +
  // 1 + 7 + 2 = 16 characters. The names are split by zeros and not by spaces, so "b c.bmp" stays
  // one name.
  std::string expected = directory_ + std::string("\0a.bmp\0b c.bmp\0\0", 16);
  EXPECT_EQ(std::string(file_, expected.size()), expected);
  // Here the offset skips the zero after the directory and lands on the first name.
  EXPECT_EQ(dialog_.nFileOffset, directory_.size() + 1);
  EXPECT_EQ(dialog_.nFilterIndex, 2u) << "unchanged";
  // One choice with multiple selection allowed: the full name and two zeros.
  pt::AnswerFileDialog({Path("a.bmp")});
  ASSERT_TRUE(GetOpenFileNameA(&dialog_));
  // The buffer still holds the previous answer, with the "b" of "b c.bmp" just where the second
  // zero belongs, so the check fails unless that zero is really written.
  std::string single = Path("a.bmp") + std::string("\0\0", 2);
  EXPECT_EQ(std::string(file_, single.size()), single);
}

TEST_F(FileDialogTest, AChoiceThatDoesNotFitIsRefusedWithTheSizeNeeded) {
  char small[8];
  dialog_.lpstrFile = small;
  dialog_.nMaxFile = sizeof small;
  pt::AnswerFileDialog({Path("a.bmp")});
  EXPECT_FALSE(GetOpenFileNameA(&dialog_));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  WORD needed = 0;
  // On this error the first two bytes of the buffer hold the needed size as a WORD. It is copied
  // out because a char array need not be aligned for one.
  std::memcpy(&needed, small, sizeof needed);
  EXPECT_EQ(needed, Path("a.bmp").size() + 1);
}

TEST_F(FileDialogTest, AMissingFileIsReportedAndTheDialogAsksAgain) {
  // Both answers serve a single call: OFN_FILEMUSTEXIST rejects the first with a message box, and
  // the reopened dialog takes the second. That gives two dialog records and one box.
  pt::AnswerFileDialog({Path("missing.bmp")});
  pt::AnswerFileDialog({Path("a.bmp")});
  ASSERT_TRUE(GetOpenFileNameA(&dialog_));
  EXPECT_EQ(std::string(file_), Path("a.bmp"));
  EXPECT_EQ(pt::FileDialogs().size(), 2u);
  ASSERT_EQ(pt::MessageBoxes().size(), 1u);
  EXPECT_NE(pt::MessageBoxes()[0].text.find("File not found"), std::string::npos);
  // Without the flag, a new name is fine.
  dialog_.Flags = OFN_NOCHANGEDIR;
  pt::AnswerFileDialog({Path("new.zsc")});
  EXPECT_TRUE(GetOpenFileNameA(&dialog_));
}

TEST_F(FileDialogTest, OverwritingAskesFirstAndNoMeansChooseAgain) {
  dialog_.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  pt::AnswerFileDialog({Path("list.lst")});
  EXPECT_FALSE(GetSaveFileNameA(&dialog_)) << "the safe answer No, then no further choice: cancelled";
  ASSERT_EQ(pt::MessageBoxes().size(), 1u);
  // The mask leaves only the button set, so an icon or default button in the style does not
  // matter.
  EXPECT_EQ(pt::MessageBoxes()[0].style & MB_TYPEMASK, MB_YESNO);
  pt::AnswerFileDialog({Path("list.lst")});
  pt::AnswerMessageBoxes({IDYES});
  EXPECT_TRUE(GetSaveFileNameA(&dialog_));
  EXPECT_TRUE(pt::FileDialogs().back().save);
  pt::AnswerFileDialog({Path("fresh.lst")});
  EXPECT_TRUE(GetSaveFileNameA(&dialog_));
  // One box came from the refused overwrite and one from the confirmed one; fresh.lst does not
  // exist, so it adds none.
  EXPECT_EQ(pt::MessageBoxes().size(), 2u) << "a new file asks nothing";
}

TEST_F(FileDialogTest, WithoutNoChangeDirTheChosenDirectoryBecomesCurrent) {
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  dialog_.Flags = OFN_FILEMUSTEXIST;
  pt::AnswerFileDialog({Path("a.bmp")});
  ASSERT_TRUE(GetOpenFileNameA(&dialog_));
  char now[4096];
  ASSERT_NE(getcwd(now, sizeof now), nullptr);
  // getcwd returns a path with links resolved, while directory_ may go through one, so both are
  // brought to canonical form first.
  EXPECT_EQ(std::filesystem::canonical(now), std::filesystem::canonical(directory_));
  pt::Reset();
  ASSERT_NE(getcwd(now, sizeof now), nullptr);
  EXPECT_STREQ(now, before) << "a reset goes back";
}

TEST_F(FileDialogTest, TheOwnerIsDisabledWhileTheDialogIsOpen) {
  HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  dialog_.hwndOwner = owner;
  pt::AnswerFileDialog({Path("a.bmp")});
  ASSERT_TRUE(GetOpenFileNameA(&dialog_));
  ASSERT_EQ(pt::FileDialogs().size(), 1u);
  EXPECT_EQ(pt::FileDialogs()[0].owner, owner);
  // The state during the dialog can only be read from its record, since the owner is enabled again
  // by the time the call returns.
  EXPECT_FALSE(pt::FileDialogs()[0].ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetFocus(), owner);
}

TEST_F(FileDialogTest, AWrongStructureSizeIsRefused) {
  dialog_.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameA(&dialog_));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  // The size is checked before anything opens, so a refused request leaves no record.
  EXPECT_TRUE(pt::FileDialogs().empty());
}

TEST_F(FileDialogTest, PatternsMatchWithoutRegardToCase) {
  using platform::detail::MatchesFilterPatterns;
  // The cases also cover a space after the semicolon, "*.*" matching a name without a dot, and a
  // pattern having to reach the end of the name: "*.LST" does not match "list.lst.bak".
  struct Case {
    const char* patterns;
    const char* name;
    bool matches;
  } cases[] = {{"*.BMP;*.DIB;*.RLE", "photo.bmp", true}, {"*.BMP;*.DIB;*.RLE", "PHOTO.Dib", true},
               {"*.BMP;*.DIB;*.RLE", "photo.pcx", false}, {"*.bmp; *.tga", "x.TGA", true},
               {"*.*", "noextension", true},              {"*.LST", "list.lst.bak", false}};
  for (const Case& c : cases) EXPECT_EQ(MatchesFilterPatterns(c.patterns, c.name), c.matches) << c.name;
}

}  // namespace
}  // namespace core_test
