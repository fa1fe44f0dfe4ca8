#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/kernel.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

// Runs body in a child process and gives its exit status.
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// As an ordinary user, whom file modes bind (the tests run as root on CI).
int AsOrdinaryUser(const std::function<int()>& body) {
  return InChild([&] {
    if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                          setresuid(65534, 65534, 65534) != 0))
      return 99;
    return body();
  });
}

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

// Settings the program cannot read are not rewritten from nothing: that would
// keep only the new key and lose every other one.
TEST_F(ProfileTest, UnreadableFileIsNotRewritten) {
  WriteRaw("vistrel.ini", "[Paths]\nImages=/old\n[Options]\nMaxPixels=5\n");
  ASSERT_EQ(chown(root.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown((dir + "/vistrel.ini").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod((dir + "/vistrel.ini").c_str(), 0200), 0);
  const int result = AsOrdinaryUser([] {
    if (WritePrivateProfileStringA("Paths", "FileLists", "/lists", "vistrel.ini")) return 1;
    return GetLastError() == ERROR_ACCESS_DENIED ? 0 : 2;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadRaw("vistrel.ini"), "[Paths]\nImages=/old\n[Options]\nMaxPixels=5\n");
}

TEST_F(ProfileTest, SymbolicLinkIsWrittenThrough) {
  WriteRaw("real.ini", "[Paths]\nImages=/old\n");
  fs::create_symlink("real.ini", dir + "/vistrel.ini");
  ASSERT_TRUE(WritePrivateProfileStringA("Paths", "Images", "/new", "vistrel.ini"));
  EXPECT_TRUE(fs::is_symlink(dir + "/vistrel.ini"));
  EXPECT_EQ(ReadRaw("real.ini"), "[Paths]\nImages=/new\n");
}

// A line break would begin new lines (even sections) in the file; '=' in a
// key and ']' in a section would be read back as something else. Such writes
// are refused and the file stays as it was.
TEST_F(ProfileTest, TextsThatWouldNotReadBackAreRefused) {
  WriteRaw("vistrel.ini", "[Paths]\nImages=/old\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"Paths", "Images", "/a\n[Options]\nMaxPixels=1"},
      {"Paths", "Images", "/a\rb"},
      {"Paths", "Ima=ges", "/a"},
      {"Paths", "Ima\nges", "/a"},
      {"Pa]ths", "Images", "/a"},
      {"Pa\nths", "Images", "/a"},
      {"Paths", " [Options]x", "/a"},  // would read as a section header
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, "vistrel.ini")) << c.value;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_EQ(ReadRaw("vistrel.ini"), "[Paths]\nImages=/old\n");
  // What does read back is stored.
  ASSERT_TRUE(WritePrivateProfileStringA("Paths", "Images", "/a b;c=d[e]", "vistrel.ini"));
  EXPECT_EQ(Get("Paths", "Images", ""), "/a b;c=d[e]");
}

// Without HOME the settings go to the user's home from the password
// database, never into the directory the program was started in.
TEST_F(ProfileTest, WithoutHomeTheUsersHomeIsUsed) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  const std::string home = entry->pw_dir;
  const std::string cwd = root + "/cwd";
  fs::create_directories(cwd);
  const int result = InChild([&] {
    // The real home stays untouched: a scratch file system over it.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", home.c_str(), "tmpfs", 0, "size=1m") != 0)
      return 77;
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    if (chdir(cwd.c_str()) != 0) return 1;
    if (!WritePrivateProfileStringA("Paths", "Images", "/p", "vistrel.ini")) return 2;
    if (!fs::exists(home + "/.config/orvo/vistrel.ini")) return 3;
    if (fs::exists(cwd + "/.config")) return 4;
    return 0;
  });
  if (result == 77) GTEST_SKIP() << "no scratch file system can be mounted here";
  EXPECT_EQ(result, 0);
}

// Section and key names are listed each ended by a zero and the list by a
// second one; a list cut to the buffer still ends so and never runs past it,
// also when the names fill it to one byte short.
TEST_F(ProfileTest, NameListsAreCutToTheBuffer) {
  WriteRaw("vistrel.ini", "[abc]\nk1=1\nk2=2\n[def]\n[g]\n");
  struct Case {
    DWORD size;
    std::string list;
  } cases[] = {
      {20, std::string("abc\0def\0g\0\0", 11)},
      {10, std::string("abc\0def\0\0", 10)},  // "g" fits no more
      {9, std::string("abc\0def\0\0", 9)},    // the names fill it to one byte short
      {8, std::string("abc\0de\0\0", 8)},
      {3, std::string("a\0\0", 3)},
      {2, std::string("\0\0", 2)},
  };
  for (const Case& c : cases) {
    std::string out(c.size, '\x7f');
    GetPrivateProfileStringA(nullptr, nullptr, "", out.data(), c.size, "vistrel.ini");
    EXPECT_EQ(out.substr(0, c.list.size()), c.list) << c.size;
  }
  std::string keys(4, '\x7f');
  GetPrivateProfileStringA("abc", nullptr, "", keys.data(), 4, "vistrel.ini");
  EXPECT_EQ(keys, std::string("k1\0\0", 4));
}

}  // namespace
