// The remembered directories of the file dialogs.
#include <string>

#include "tests/viewer/viewer_fixture.h"
#include "viewer/show.h"

namespace viewer_tests {
namespace {

// Checks how a file dialog's answer is cut down to a directory and how that directory is
// remembered. DirectoryOfChoice is tried alone on raw buffers; StoreDirectorySetting and
// ReadDirectorySetting then work as a pair through an ini file under the fixture's path.
class SettingsTest : public ViewerTest {};

TEST(DirectoryOfChoiceTest, TakesTheDirectoryPartOfWhatTheDialogReturned) {
  struct Case {
    std::string chosen;  // with its zeros
    const char* directory;
  };
  const Case cases[] = {
      {std::string("/pics/a.bmp\0", 12), "/pics"},
      {std::string("/pics/sub dir/a b.bmp\0", 22), "/pics/sub dir"},
      {std::string("/pics\0a.bmp\0b.bmp\0", 19), "/pics"},  // multiple selection: the directory itself
      {std::string("/a.bmp\0", 7), "/"},
      {std::string("a.bmp\0", 6), "a.bmp"},
      {std::string("C:A.BMP\0", 8), "C:A.BMP"},  // a drive prefix means nothing here
      {std::string("\0", 1), ""},
  };
  for (const Case& c : cases) {
    // The extra zeros make the size larger than the answer, so its end must be found from the
    // zeros, not from the size.
    std::string buffer = c.chosen + std::string(8, '\0');
    EXPECT_EQ(DirectoryOfChoice(buffer.data(), buffer.size()), c.directory) << c.chosen;
  }
}

TEST(DirectoryOfChoiceTest, NeverReadsPastTheBuffer) {
  const char full[4] = {'a', '/', 'b', 'c'};  // no terminating zero
  EXPECT_EQ(DirectoryOfChoice(full, sizeof full), "a");
  // A name follows the first zero, so /d is itself the directory and stays whole; the last name
  // has no zero after it.
  const char two[6] = {'/', 'd', '\0', 'n', '\0', 'x'};
  EXPECT_EQ(DirectoryOfChoice(two, sizeof two), "/d");
}

TEST_F(SettingsTest, StoredDirectoriesAreReadBackUnderTheirKeys) {
  char value[kSettingSize] = "unchanged";
  ReadDirectorySetting(kImagesKey, value);
  EXPECT_STREQ(value, "");
  const char chosen[] = "/home/u/pics/a.bmp";
  StoreDirectorySetting(nullptr, kImagesKey, chosen, sizeof chosen);
  const char saved[] = "/home/u/lists/x.lst";
  StoreDirectorySetting(nullptr, kFileListsKey, saved, sizeof saved);
  // Both keys are stored before either is read, so a value shared between them would show the
  // lists directory here.
  ReadDirectorySetting(kImagesKey, value);
  EXPECT_STREQ(value, "/home/u/pics");
  ReadDirectorySetting(kFileListsKey, value);
  EXPECT_STREQ(value, "/home/u/lists");
  EXPECT_NE(ReadFile(Path("config/orvo/vistrel.ini")).find("[Paths]"), std::string::npos);
}

}  // namespace
}  // namespace viewer_tests
