/*
 * Checks the file search calls against a real temporary directory: which names a pattern matches,
 * in what order they come and which error is set when nothing is found. The fixture gives each
 * test a fresh directory with five one-byte files and one subdirectory. The pattern table runs
 * whole searches through List, while the other tests call FindFirstFileA directly to look at one
 * result or its error.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel.h"

namespace {

namespace fs = std::filesystem;

class FindFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/find-test-XXXXXX";
    root = mkdtemp(pattern);
    for (const char* name : {"b.BMP", "A.bmp", "c.iff", "readme", "Stone.Tga"}) std::ofstream(root + "/" + name) << "x";
    fs::create_directory(root + "/Textures");
  }
  void TearDown() override { fs::remove_all(root); }

  // The names a search returns, directories marked with a trailing '/'.
  std::vector<std::string> List(const std::string& namePattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((root + "/" + namePattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      std::string name = found.cFileName;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) name += "/";
      names.push_back(name);
    } while (FindNextFileA(search, &found));
    // Read before FindClose, which could change it; this value tells a finished search from one
    // that broke off.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return names;
  }
  std::string root;
};

using Names = std::vector<std::string>;

TEST_F(FindFilesTest, PatternsMatchWithoutCaseAndSortWithoutCase) {
  struct Case {
    const char* pattern;
    Names expected;
  };
  const Case cases[] = {
      {"*.*", {"./", "../", "A.bmp", "b.BMP", "c.iff", "readme", "Stone.Tga", "Textures/"}},
      {"*", {"./", "../", "A.bmp", "b.BMP", "c.iff", "readme", "Stone.Tga", "Textures/"}},
      {"*.bmp", {"A.bmp", "b.BMP"}},
      {"?.BMP", {"A.bmp", "b.BMP"}},
      {"stone.tga", {"Stone.Tga"}},
      {"readme.*", {"readme"}},
      {"t*", {"Textures/"}},
      {"*.pcx", {}},
      {"??", {"../"}},
  };
  for (const Case& c : cases) EXPECT_EQ(List(c.pattern), c.expected) << c.pattern;
}

TEST_F(FindFilesTest, NoMatchAndMissingDirectorySetTheLastError) {
  WIN32_FIND_DATAA found;
  EXPECT_EQ(FindFirstFileA((root + "/*.lst").c_str(), &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA((root + "/nowhere/*.*").c_str(), &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FindFilesTest, FileSizeIsReported) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((root + "/c.iff").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(found.nFileSizeLow, 1u);
  EXPECT_FALSE(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  FindClose(search);
}

TEST_F(FindFilesTest, RelativePatternSearchesTheWorkingDirectory) {
  std::string old = fs::current_path();
  fs::current_path(root);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA("*.IFF", &found);
  // Restored before the assertion, because a failed ASSERT_NE returns at once and would leave the
  // process in a directory that TearDown removes.
  fs::current_path(old);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(found.cFileName, "c.iff");
  FindClose(search);
}

}  // namespace
