// The output file every writer goes through: what the person had is kept
// until the new text is complete, rights and links are respected, and no
// temporary is ever left behind.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "platform/output_file.h"
#include "platform/testing.h"
#include "tests/support/file_state.h"

namespace {

namespace fs = std::filesystem;
using platform::OutputFile;

using orvo::testing::ModeOf;
using orvo::testing::Names;
constexpr auto Read = orvo::testing::ReadBytes;

constexpr uid_t kNobody = orvo::testing::kOrdinaryUser;

void WriteFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << text;
  ::chmod(path.c_str(), mode);
}

// Runs body in a child process; its exit status, or 128 + the signal that
// ended it.
int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs body as an ordinary user (the tests run as root on CI, who may write
// anything).
int AsOrdinaryUser(const std::function<int()>& body) {
  return InChild([&] {
    if (!orvo::testing::BecomeOrdinaryUser()) return 99;
    return body();
  });
}

bool Put(const std::string& path, const std::string& text, mode_t newMode = 0666) {
  OutputFile out;
  return out.Open(path.c_str(), newMode) && out.Write(text.data(), text.size()) && out.Commit();
}

class OutputFileTest : public ::testing::Test {
 public:
  std::string File(const std::string& name) const { return dir_ + "/" + name; }

 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "output-file-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    ::chmod(dir_.c_str(), 0777);
    ::umask(022);
  }
  void TearDown() override {
    platform::testing::RefuseUnnamedTemporaries(false);
    ::chmod(dir_.c_str(), 0700);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string dir_;
};

// Each situation a person's output may be in, with unnamed and with named
// temporaries: the text reaches the right file, the rest stays as it was, and
// the directory holds afterwards exactly what it should.
TEST_F(OutputFileTest, EverySituationWithEitherTemporary) {
  struct Case {
    const char* name;
    std::function<std::string(OutputFileTest&)> arrange;  // the path to write
    std::function<void(OutputFileTest&)> check;
    std::set<std::string> after;
  } cases[] = {
      {"new file", [](OutputFileTest& t) { return t.File("new.zsc"); },
       [](OutputFileTest& t) { EXPECT_EQ(ModeOf(t.File("new.zsc")), 0644u); }, {"new.zsc"}},
      {"replaced file keeps its mode",
       [](OutputFileTest& t) {
         WriteFile(t.File("old.zsc"), "old", 0640);
         return t.File("old.zsc");
       },
       [](OutputFileTest& t) { EXPECT_EQ(ModeOf(t.File("old.zsc")), 0640u); }, {"old.zsc"}},
      {"symbolic link is written through",
       [](OutputFileTest& t) {
         WriteFile(t.File("target.zsc"), "old", 0600);
         fs::create_symlink("target.zsc", t.File("link.zsc"));
         return t.File("link.zsc");
       },
       [](OutputFileTest& t) {
         EXPECT_TRUE(fs::is_symlink(t.File("link.zsc")));
         EXPECT_EQ(Read(t.File("target.zsc")), "new text");
         EXPECT_EQ(ModeOf(t.File("target.zsc")), 0600u);
       },
       {"link.zsc", "target.zsc"}},
      {"dangling link creates its target",
       [](OutputFileTest& t) {
         fs::create_directory(t.File("sub"));
         fs::create_symlink("sub/made.zsc", t.File("link.zsc"));
         return t.File("link.zsc");
       },
       [](OutputFileTest& t) {
         EXPECT_TRUE(fs::is_symlink(t.File("link.zsc")));
         EXPECT_EQ(Read(t.File("sub/made.zsc")), "new text");
       },
       {"link.zsc", "sub"}},
      {"hard link is written in place",
       [](OutputFileTest& t) {
         WriteFile(t.File("one.zsc"), "old old old old", 0640);
         fs::create_hard_link(t.File("one.zsc"), t.File("two.zsc"));
         return t.File("one.zsc");
       },
       [](OutputFileTest& t) {
         EXPECT_EQ(Read(t.File("two.zsc")), "new text");
         EXPECT_EQ(fs::hard_link_count(t.File("one.zsc")), 2u);
       },
       {"one.zsc", "two.zsc"}},
      {"name of 255 bytes", [](OutputFileTest& t) { return t.File(std::string(251, 'n') + ".zsc"); }, nullptr,
       {std::string(251, 'n') + ".zsc"}},
  };
  for (bool named : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (named ? ", named temporary" : ", unnamed temporary"));
      platform::testing::RefuseUnnamedTemporaries(named);
      const std::string path = c.arrange(*this);
      ASSERT_TRUE(Put(path, "new text"));
      EXPECT_EQ(Read(path), "new text");
      if (c.check) c.check(*this);
      EXPECT_EQ(Names(dir_), c.after);
      fs::remove_all(dir_);
      fs::create_directory(dir_);
    }
  }
}

// A replaced file keeps its owner and group where the writer may set them
// (the superuser may), and its bits, set-group-ID too.
TEST_F(OutputFileTest, ReplacedFileKeepsOwnerGroupAndBits) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file away";
  for (bool named : {false, true}) {
    platform::testing::RefuseUnnamedTemporaries(named);
    WriteFile(File("theirs.zsc"), "old", 0640);
    ASSERT_EQ(::chown(File("theirs.zsc").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(File("theirs.zsc").c_str(), 02640), 0);
    ASSERT_TRUE(Put(File("theirs.zsc"), "new text"));
    struct stat info {};
    ASSERT_EQ(::stat(File("theirs.zsc").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNobody);
    EXPECT_EQ(info.st_mode & 07777, 02640u);
    EXPECT_EQ(Read(File("theirs.zsc")), "new text");
  }
}

// Whatever goes wrong before Commit, the old file stays byte for byte and no
// temporary remains.
TEST_F(OutputFileTest, FailureOrAbandonKeepsTheOldFile) {
  for (bool named : {false, true}) {
    platform::testing::RefuseUnnamedTemporaries(named);
    for (int way = 0; way < 3; ++way) {
      SCOPED_TRACE(way);
      WriteFile(File("old.zsc"), "old", 0640);
      {
        OutputFile out;
        ASSERT_TRUE(out.Open(File("old.zsc").c_str()));
        out.Write("new", 3);
        if (way == 0) {
          out.Fail(ENOSPC);
          EXPECT_FALSE(out.Commit());
          EXPECT_EQ(out.Error(), ENOSPC);
        } else if (way == 1) {
          out.Abandon();
        }  // way 2: the object goes away without a Commit
      }
      EXPECT_EQ(Read(File("old.zsc")), "old");
      EXPECT_EQ(ModeOf(File("old.zsc")), 0640u);
      EXPECT_EQ(Names(dir_), std::set<std::string>{"old.zsc"});
    }
  }
}

TEST_F(OutputFileTest, WhatCannotBeOpenedSaysWhy) {
  OutputFile out;
  EXPECT_FALSE(out.Open(File("no/such.zsc").c_str()));
  EXPECT_EQ(out.Error(), ENOENT);
  EXPECT_FALSE(out.Open(dir_.c_str()));
  EXPECT_EQ(out.Error(), EISDIR);
  fs::create_symlink("loop", File("loop"));
  EXPECT_FALSE(out.Open(File("loop").c_str()));
  EXPECT_EQ(out.Error(), ELOOP);
  EXPECT_FALSE(out.Open(""));
}

// Devices and pipes are written as they go; /dev/full says the disk is full.
TEST_F(OutputFileTest, WhatIsNotARegularFileIsWrittenDirectly) {
  OutputFile out;
  ASSERT_TRUE(out.Open("/dev/null"));
  EXPECT_TRUE(out.WritesDirectly());
  EXPECT_TRUE(out.Write("x", 1));
  EXPECT_TRUE(out.Commit());
  if (::access("/dev/full", W_OK) == 0) {
    ASSERT_TRUE(out.Open("/dev/full"));
    EXPECT_FALSE(out.Write("x", 1));
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(out.Error(), ENOSPC);
  }
  // A name of one of the program's own descriptors writes through it, where
  // it stands: here at the end of a file opened for appending.
  WriteFile(File("log"), "first\n");
  const int log = ::open(File("log").c_str(), O_WRONLY | O_APPEND);
  ASSERT_TRUE(out.Open(("/dev/fd/" + std::to_string(log)).c_str()));
  EXPECT_TRUE(out.Write("second\n", 7));
  EXPECT_TRUE(out.Commit());
  ::close(log);
  EXPECT_EQ(Read(File("log")), "first\nsecond\n");
  fs::remove(File("log"));
  ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0600), 0);
  const int reader = ::open(File("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_TRUE(out.Open(File("pipe").c_str()));
  EXPECT_TRUE(out.Write("through", 7));
  EXPECT_TRUE(out.Commit());
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 7);
  EXPECT_STREQ(got, "through");
  ::close(reader);
  EXPECT_EQ(Names(dir_), std::set<std::string>{"pipe"});
}

// As an ordinary user: a file the user may not write is refused as opening
// it would be; a writable file in a directory the user may not write is
// refused too (no temporary can be made), and left as it was; a hard-linked
// file there is still written in place.
TEST_F(OutputFileTest, RightsOfTheUserAreRespected) {
  ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
  WriteFile(File("readonly.zsc"), "mine", 0444);
  WriteFile(File("writable.zsc"), "mine", 0666);
  WriteFile(File("linked.zsc"), "mine", 0666);
  fs::create_hard_link(File("linked.zsc"), File("second.zsc"));
  ::chown(File("readonly.zsc").c_str(), kNobody, kNobody);
  const int refused = AsOrdinaryUser([&] {
    OutputFile out;
    if (out.Open(File("readonly.zsc").c_str())) return 1;
    return out.Error() == EACCES ? 0 : 2;
  });
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(Read(File("readonly.zsc")), "mine");
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  const int directory = AsOrdinaryUser([&] {
    OutputFile out;
    if (out.Open(File("writable.zsc").c_str())) return 1;
    if (out.Error() != EACCES) return 2;
    return Put(File("linked.zsc"), "new text") ? 0 : 3;
  });
  EXPECT_EQ(directory, 0);
  EXPECT_EQ(Read(File("writable.zsc")), "mine");
  EXPECT_EQ(Read(File("second.zsc")), "new text");
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"readonly.zsc", "writable.zsc", "linked.zsc", "second.zsc"}));
}

// A program ended half-way leaves the old file and nothing else: an unnamed
// temporary vanishes with the process, a named one is removed by the signal.
TEST_F(OutputFileTest, KilledHalfWayLeavesNoTemporary) {
  struct Case {
    bool named;
    int signal;
  } cases[] = {{false, SIGKILL}, {false, SIGTERM}, {true, SIGTERM}, {true, SIGHUP}, {true, SIGINT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.named ? "named " : "unnamed ") + strsignal(c.signal));
    WriteFile(File("old.zsc"), "old", 0640);
    const int ended = InChild([&] {
      for (int s : {SIGTERM, SIGHUP, SIGINT}) std::signal(s, SIG_DFL);
      platform::testing::RefuseUnnamedTemporaries(c.named);
      OutputFile out;
      if (!out.Open(File("old.zsc").c_str())) return 1;
      const std::string half(100000, 'x');
      out.Write(half.data(), half.size());
      ::raise(c.signal);
      return 2;
    });
    EXPECT_EQ(ended, 128 + c.signal);
    EXPECT_EQ(Read(File("old.zsc")), "old");
    EXPECT_EQ(Names(dir_), std::set<std::string>{"old.zsc"});
  }
}

// A disk that fills up: the old file is kept whole and the reason is told.
TEST_F(OutputFileTest, FullDiskKeepsTheOldFile) {
  const int result = InChild([&] {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") != 0)
      return 77;
    for (bool named : {false, true}) {
      platform::testing::RefuseUnnamedTemporaries(named);
      WriteFile(File("old.zsc"), "old", 0640);
      OutputFile out;
      if (!out.Open(File("old.zsc").c_str())) return 1;
      const std::string big(200000, 'x');
      const bool written = out.Write(big.data(), big.size());
      if (written || out.Commit() || out.Error() != ENOSPC) return 2;
      if (Read(File("old.zsc")) != "old" || Names(dir_) != std::set<std::string>{"old.zsc"}) return 3;
    }
    return 0;
  });
  if (result == 77) GTEST_SKIP() << "no small file system can be mounted here";
  EXPECT_EQ(result, 0);
}

}  // namespace
