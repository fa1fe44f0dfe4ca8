/*
 * Every test gets reset platform and program state and its own directory under /tmp. The file
 * helpers resolve names inside that directory; a picture is built as BMP bytes, then passes
 * through the byte writer to the file writer. Teardown frees the program's data, resets the state
 * and deletes the directory last.
 */
#include "tests/viewer/viewer_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/testing.h"
#include "resio/load_picture.h"
#include "tests/support/bmp_builder.h"
#include "viewer/file_list.h"
#include "viewer/state.h"

namespace viewer_tests {

void ViewerTest::SetUp() {
  platform::testing::Reset();
  ResetProgramState();
  // A writable array, because mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/vistrel-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  directory_ = pattern;
  std::filesystem::create_directory(Path("config"));
  setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
}

void ViewerTest::TearDown() {
  // Entries and picture go first, while the globals still lead to them.
  FreeAllEntries();
  FreePicture(CurrentPicture);
  CurrentPicture = nullptr;
  ResetProgramState();
  platform::testing::Reset();
  // With an error code, remove_all reports failure without throwing.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string ViewerTest::WriteFile(const std::string& name, const std::string& contents) const {
  // The temporary stream closes at the end of this statement, so the contents are flushed before
  // the path is returned.
  std::ofstream(Path(name), std::ios::binary) << contents;
  return Path(name);
}

std::string ViewerTest::WriteBytes(const std::string& name, const fixtures::Bytes& bytes) const {
  return WriteFile(name, std::string(bytes.begin(), bytes.end()));
}

std::string ViewerTest::WritePicture(const std::string& name, int width, int height, fixtures::Rgb colour) const {
  fixtures::BmpFile bmp;
  bmp.width = width;
  bmp.height = height;
  bmp.bitCount = 24;
  std::vector<std::vector<fixtures::Rgb>> rows(height, std::vector<fixtures::Rgb>(width, colour));
  bmp.pixels = fixtures::BmpDirectPixels(24, width, rows);
  return WriteBytes(name, bmp.Build());
}

std::string ViewerTest::ReadFile(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // A missing file and an empty one both read as an empty string.
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ViewerTest::EntryNames() {
  std::vector<std::string> names;
  for (FileEntry* entry = FirstEntry(); entry != nullptr; entry = NextEntry(entry)) names.emplace_back(entry->Name);
  return names;
}

std::vector<std::string> ViewerTest::BoxTexts() {
  std::vector<std::string> texts;
  for (const auto& box : platform::testing::MessageBoxes()) texts.push_back(box.text);
  return texts;
}

}  // namespace viewer_tests
