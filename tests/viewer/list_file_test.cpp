// List files: what each line becomes, what stops the reading, and saving
// that never loses the previous file.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/viewer/viewer_fixture.h"
#include "viewer/alerts.h"
#include "viewer/file_list.h"

namespace viewer_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class ListFileTest : public ViewerTest {};

TEST_F(ListFileTest, EachLineBecomesOneEntryWithTrailingSpaceRemoved) {
  struct Case {
    const char* contents;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"a.bmp\nb.bmp\n", {"a.bmp", "b.bmp"}},
      {"a.bmp\n\nb.bmp\n", {"a.bmp", "", "b.bmp"}},          // an empty line is an entry
      {"a.bmp \t\r\nb.bmp\v\f\n", {"a.bmp", "b.bmp"}},       // trailing white space of every kind
      {"  lead.bmp\n", {"  lead.bmp"}},                        // leading space stays
      {"last.bmp", {"last.bmp"}},                              // no line end after the last line
      {"# not a comment\n*.bmp\n@x.lst\n", {"# not a comment", "*.bmp", "@x.lst"}},  // lines are not examined
      {"", {}},
      {"   \n", {""}},
  };
  for (const Case& c : cases) {
    FreeAllEntries();
    std::string list = WriteFile("pics.lst", c.contents);
    EXPECT_EQ(ReadListFile(nullptr, list.c_str()), 1) << c.contents;
    EXPECT_THAT(EntryNames(), ElementsAreArray(c.entries)) << c.contents;
  }
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(ListFileTest, ALineLongerThanAnEntryHoldsIsRefusedNotCut) {
  std::string list = WriteFile("long.lst", "first.bmp\n" + std::string(300, 'x') + "\nafter.bmp\n");
  EXPECT_EQ(ReadListFile(nullptr, list.c_str()), 0);
  EXPECT_THAT(EntryNames(), ElementsAre("first.bmp"));
  EXPECT_THAT(BoxTexts(), ElementsAre(kNameTooLong));
}

TEST_F(ListFileTest, ALineThatFitsOnlyAfterItsTrailingSpaceIsRemovedIsKept) {
  std::string name(255, 'y');
  std::string list = WriteFile("spaces.lst", name + "   \n");
  EXPECT_EQ(ReadListFile(nullptr, list.c_str()), 1);
  EXPECT_THAT(EntryNames(), ElementsAre(name));
}

TEST_F(ListFileTest, AFileThatCannotBeReadShowsCannotOpenScriptFile) {
  std::filesystem::create_directory(Path("folder"));
  for (std::string name : {Path("missing.lst"), Path("folder"), std::string()}) {
    EXPECT_EQ(ReadListFile(nullptr, name.c_str()), 0) << name;
  }
  EXPECT_THAT(BoxTexts(), ElementsAre(kCannotOpenScript, kCannotOpenScript, kCannotOpenScript));
  EXPECT_TRUE(FileListEmpty());
}

TEST_F(ListFileTest, SavingAndReadingBackGivesTheSameEntriesInOrder) {
  const std::vector<std::string> names = {"b.bmp", "", "dir/with space.tga", std::string(255, 'z'), "a.bmp"};
  for (const std::string& name : names) ASSERT_EQ(AddEntry(nullptr, name.c_str()), 1);
  std::string list = Path("saved.lst");
  ASSERT_EQ(WriteListFile(list.c_str()), ListWriteResult::Written);
  EXPECT_EQ(ReadFile(list), "b.bmp\n\ndir/with space.tga\n" + std::string(255, 'z') + "\na.bmp\n");
  FreeAllEntries();
  ASSERT_EQ(ReadListFile(nullptr, list.c_str()), 1);
  EXPECT_THAT(EntryNames(), ElementsAreArray(names));
}

TEST_F(ListFileTest, SavingReplacesTheOldFileAndKeepsItsPermissions) {
  std::string list = WriteFile("old.lst", "old1\nold2\nold3\n");
  chmod(list.c_str(), 0640);
  ASSERT_EQ(AddEntry(nullptr, "new.bmp"), 1);
  ASSERT_EQ(WriteListFile(list.c_str()), ListWriteResult::Written);
  EXPECT_EQ(ReadFile(list), "new.bmp\n");
  struct stat info {};
  ASSERT_EQ(stat(list.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // Nothing is left beside it.
  int files = 0;
  for (const auto& item : std::filesystem::directory_iterator(Directory())) files += item.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(ListFileTest, SavingThroughALinkReplacesTheFileItPointsTo) {
  std::string target = WriteFile("target.lst", "old\n");
  std::string link = Path("link.lst");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(AddEntry(nullptr, "new.bmp"), 1);
  ASSERT_EQ(WriteListFile(link.c_str()), ListWriteResult::Written);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(target), "new.bmp\n");
}

TEST_F(ListFileTest, AListThatCannotBeCreatedWritesNothing) {
  std::filesystem::create_directory(Path("folder"));
  ASSERT_EQ(AddEntry(nullptr, "a.bmp"), 1);
  EXPECT_EQ(WriteListFile(Path("no/such/dir/x.lst").c_str()), ListWriteResult::CannotCreate);
  EXPECT_EQ(WriteListFile(Path("folder").c_str()), ListWriteResult::CannotCreate);
  EXPECT_TRUE(std::filesystem::is_directory(Path("folder")));
}

// A write that fails half-way (the file-size limit stands in for a full
// disk) leaves the previous list exactly as it was.
TEST_F(ListFileTest, AWriteErrorLeavesThePreviousFileAsItWas) {
  const std::string previous = "keep1.bmp\nkeep2.bmp\n";
  std::string list = WriteFile("kept.lst", previous);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(AddEntry(nullptr, std::string(200, static_cast<char>('a' + i % 26)).c_str()), 1);

  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit limit{}, saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  limit.rlim_cur = 1000;
  limit.rlim_max = saved.rlim_max;
  setrlimit(RLIMIT_FSIZE, &limit);
  ListWriteResult result = WriteListFile(list.c_str());
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &old, nullptr);

  EXPECT_EQ(result, ListWriteResult::WriteFailed);
  EXPECT_EQ(ReadFile(list), previous);
  int files = 0;
  for (const auto& item : std::filesystem::directory_iterator(Directory())) files += item.is_regular_file();
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace viewer_tests
