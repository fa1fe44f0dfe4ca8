#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/kernel.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/profile-test-XXXXXX";
    root = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    dir = root + "/orvo";
  }
  void TearDown() override {
    platform::testing::Reset();
    fs::remove_all(root);
  }
  void WriteRaw(const std::string& name, const std::string& text) {
    fs::create_directories(dir);
    std::ofstream(dir + "/" + name) << text;
  }
  std::string ReadRaw(const std::string& name) {
    std::ifstream in(dir + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Get(const char* section, const char* key, const char* def, DWORD size = 256,
                  const char* file = "vistrel.ini") {
    std::string out(size, '\x7f');
    DWORD n = GetPrivateProfileStringA(section, key, def, out.data(), size, file);
    EXPECT_EQ(out[n], '\0');
    return out.substr(0, n);
  }
  std::string root, dir;
};

TEST_F(ProfileTest, MissingFileOrKeyGivesTheDefault) {
  EXPECT_EQ(Get("Paths", "Images", "fallback"), "fallback");
  WriteRaw("vistrel.ini", "[Paths]\nImages=/pics\n");
  EXPECT_EQ(Get("Paths", "FileLists", "none"), "none");
  EXPECT_EQ(Get("Other", "Images", ""), "");
  EXPECT_EQ(Get("Paths", "Images", nullptr), "/pics");
}

TEST_F(ProfileTest, SectionAndKeyMatchWithoutCase) {
  WriteRaw("orvo.ini", "; family settings\n[PATHS]\n  TexturesPaths = ./a;./b  \n");
  EXPECT_EQ(Get("Paths", "texturespaths", "", 256, "orvo.ini"), "./a;./b");
}

TEST_F(ProfileTest, LongValuesAreCutToTheBuffer) {
  ASSERT_TRUE(WritePrivateProfileStringA("Paths", "Images", "abcdefghij", "vistrel.ini"));
  EXPECT_EQ(Get("Paths", "Images", "", 5), "abcd");
  EXPECT_EQ(Get("Paths", "Missing", "0123456789", 4), "012");
}

TEST_F(ProfileTest, WritesKeepOtherSectionsKeysAndComments) {
  WriteRaw("orvo.ini",
           "; written by hand\n[FileSettings]\nFilter=DXF|*.dxf|\n\n[Paths]\n; where textures are\n"
           "TexturesPaths=./textures\n");
  // A second program writes its own key into the shared file.
  ASSERT_TRUE(WritePrivateProfileStringA("paths", "Images", "/home/u/pics", "orvo.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("Paths", "texturespaths", "./tex", "orvo.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("New", "Key", "v", "orvo.ini"));
  EXPECT_EQ(ReadRaw("orvo.ini"),
            "; written by hand\n[FileSettings]\nFilter=DXF|*.dxf|\n\n[Paths]\n; where textures are\n"
            "texturespaths=./tex\nImages=/home/u/pics\n\n[New]\nKey=v\n");
  EXPECT_EQ(Get("FileSettings", "Filter", "", 256, "orvo.ini"), "DXF|*.dxf|");
}

TEST_F(ProfileTest, DeletingKeysAndSections) {
  ASSERT_TRUE(WritePrivateProfileStringA("A", "k1", "1", "x.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("A", "k2", "2", "x.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("B", "k", "3", "x.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("A", "k1", nullptr, "x.ini"));
  EXPECT_EQ(Get("A", "k1", "gone", 256, "x.ini"), "gone");
  EXPECT_EQ(Get("A", "k2", "", 256, "x.ini"), "2");
  ASSERT_TRUE(WritePrivateProfileStringA("A", nullptr, nullptr, "x.ini"));
  EXPECT_EQ(Get("A", "k2", "gone", 256, "x.ini"), "gone");
  EXPECT_EQ(Get("B", "k", "", 256, "x.ini"), "3");
}

TEST_F(ProfileTest, InterruptedWriteLeavesTheOldFileIntact) {
  WriteRaw("vistrel.ini", "[Paths]\nImages=/old\n");
  platform::testing::FailProfileWrites(1);
  EXPECT_FALSE(WritePrivateProfileStringA("Paths", "Images", "/new", "vistrel.ini"));
  EXPECT_EQ(ReadRaw("vistrel.ini"), "[Paths]\nImages=/old\n");
  // No temporary is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 1);
  EXPECT_TRUE(WritePrivateProfileStringA("Paths", "Images", "/new", "vistrel.ini"));
  EXPECT_EQ(Get("Paths", "Images", ""), "/new");
}

TEST_F(ProfileTest, NamesWithADirectoryAreUsedAsTheyAre) {
  std::string path = root + "/elsewhere.ini";
  ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "V", path.c_str()));
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(Get("S", "K", "", 256, path.c_str()), "V");
}

TEST_F(ProfileTest, ConfigDirectoryIsCreatedOnFirstWrite) {
  EXPECT_FALSE(fs::exists(dir));
  ASSERT_TRUE(WritePrivateProfileStringA("Paths", "Images", "/p", "vistrel.ini"));
  EXPECT_EQ(ReadRaw("vistrel.ini"), "[Paths]\nImages=/p\n");
}

}  // namespace
