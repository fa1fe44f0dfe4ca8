// Names into the list: pictures, list files and wildcard patterns.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/viewer/viewer_fixture.h"
#include "viewer/alerts.h"
#include "viewer/file_list.h"

namespace viewer_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AddNameTest : public ViewerTest {};

TEST_F(AddNameTest, APictureBecomesAnEntryAndAnyOtherFileIsReadAsAList) {
  std::string picture = WritePicture("shown.iff.txt", 2, 2);  // told by contents, not by name
  std::string list = WriteFile("list.bmp", "one.bmp\ntwo.bmp\n");
  EXPECT_EQ(AddName(nullptr, picture.c_str()), 1);
  EXPECT_EQ(AddName(nullptr, list.c_str()), 1);
  EXPECT_THAT(EntryNames(), ElementsAre(picture, "one.bmp", "two.bmp"));
}

TEST_F(AddNameTest, ANameThatIsNeitherShowsCannotOpenScriptFile) {
  EXPECT_EQ(AddName(nullptr, Path("missing.bmp").c_str()), 0);
  EXPECT_THAT(BoxTexts(), ElementsAre(kCannotOpenScript));
  EXPECT_TRUE(FileListEmpty());
}

TEST_F(AddNameTest, APatternAddsItsMatchesInCaseInsensitiveOrderWithTheDirectoryInFront) {
  std::filesystem::create_directory(Path("pics"));
  WritePicture("pics/b.bmp", 1, 1);
  WritePicture("pics/A.bmp", 1, 1);
  WritePicture("pics/c.BMP", 1, 1);
  WriteFile("pics/skip.tga", "not matched");
  EXPECT_EQ(AddName(nullptr, Path("pics/*.bmp").c_str()), 1);
  EXPECT_THAT(EntryNames(), ElementsAre(Path("pics/A.bmp"), Path("pics/b.bmp"), Path("pics/c.BMP")));
}

TEST_F(AddNameTest, ATextFileMatchedByAPatternIsReadAsAListFile) {
  std::filesystem::create_directory(Path("pics"));
  WriteFile("pics/NOTES.TXT", "first line\nsecond line\n");
  EXPECT_EQ(AddName(nullptr, Path("pics/*.txt").c_str()), 1);
  EXPECT_THAT(EntryNames(), ElementsAre("first line", "second line"));
}

TEST_F(AddNameTest, APatternThatMatchesDirectoriesStopsAtTheFirstOne) {
  std::filesystem::create_directory(Path("sub"));
  WritePicture("sub/a.bmp", 1, 1);
  EXPECT_EQ(AddName(nullptr, Path("sub/*.*").c_str()), 0);
  // "." comes first and is not a list file that can be read.
  EXPECT_THAT(BoxTexts(), ElementsAre(kCannotOpenScript));
  EXPECT_TRUE(FileListEmpty());
}

TEST_F(AddNameTest, TheMatchesStopAtTheFirstThatFails) {
  std::filesystem::create_directory(Path("d"));
  WritePicture("d/1.bmp", 1, 1);
  WriteFile("d/2.bmp", std::string(300, 'q') + "\n");
  WritePicture("d/3.bmp", 1, 1);
  EXPECT_EQ(AddName(nullptr, Path("d/*.bmp").c_str()), 0);
  EXPECT_THAT(EntryNames(), ElementsAre(Path("d/1.bmp")));
  EXPECT_THAT(BoxTexts(), ElementsAre(kNameTooLong));
}

TEST_F(AddNameTest, APatternWithoutMatchesGivesNothingAndSaysNothing) {
  EXPECT_EQ(AddName(nullptr, Path("*.none").c_str()), 0);
  EXPECT_EQ(AddName(nullptr, Path("no-such-dir/*.bmp").c_str()), 0);
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(AddNameTest, APatternWithoutDirectoryMatchesInTheCurrentOneAndAddsBareNames) {
  WritePicture("here.bmp", 1, 1);
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(Directory());
  int result = AddName(nullptr, "here.?mp");
  std::filesystem::current_path(before);
  EXPECT_EQ(result, 1);
  EXPECT_THAT(EntryNames(), ElementsAre("here.bmp"));
}

TEST_F(AddNameTest, AMatchWhoseFullNameIsLongerThanAWorkBufferIsRefused) {
  std::string deep = Directory();
  while (deep.size() < 250) {
    deep += "/dddddddddd";
    std::filesystem::create_directory(deep);
  }
  std::string picture = deep + "/" + std::string(20, 'p') + ".bmp";
  std::filesystem::copy_file(WritePicture("p.bmp", 1, 1), picture);
  EXPECT_EQ(AddName(nullptr, (deep + "/*.bmp").c_str()), 0);
  EXPECT_THAT(BoxTexts(), ElementsAre(kNameTooLong));
  EXPECT_TRUE(FileListEmpty());
}

}  // namespace
}  // namespace viewer_tests
