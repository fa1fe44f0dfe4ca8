// Every program that writes a person's file, run as an ordinary user in each
// situation an output may be in: what it says, how it exits, what becomes of
// the old file (bytes and mode) and that no temporary remains.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/outputs/writers.h"
#include "tests/support/file_state.h"

namespace {

namespace fs = std::filesystem;
using outputs::testing::Writer;
using outputs::testing::Writers;

using orvo::testing::ModeOf;
using orvo::testing::Names;
using orvo::testing::WriteOwned;
constexpr auto Read = orvo::testing::ReadBytes;

constexpr uid_t kUser = orvo::testing::kOrdinaryUser;
const std::string kOld = "what the person had\n";

struct Outcome {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
  bool unavailable = false;  // the situation could not be made here
};

// The size of the file the process writes into dir, -1 while it has none
// open there.
long long OpenOutputSize(pid_t pid, const std::string& dir) {
  // Before its exec the child is still making the old output: that file
  // being open is not the writer at work.
  std::error_code e1, e2;
  if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", e1) == fs::read_symlink("/proc/self/exe", e2)) return -1;
  return orvo::testing::OpenOutputSize(pid, dir);
}

struct Situation {
  const char* name;
  // Makes the old output in dir (inside the child, as root) and gives the
  // path to write; false when this machine cannot make it.
  std::function<bool(const std::string& dir, std::string* path)> arrange;
  bool fails;       // the write is refused or fails
  int reason;       // the errno value a failure names
  bool terminate;   // SIGTERM once the new text is half-way
  bool fullDisk;    // dir is a small file system of its own
  // The file the new text must reach (or that must stay as it was), and its
  // mode afterwards.
  const char* written;
  mode_t mode;
  std::set<std::string> after;  // everything in dir afterwards
};

class OutputTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A private view of the mounts, so that a small file system made for a
    // case is seen by this process and its children only.
    static const bool privateMounts =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    privateMounts_ = privateMounts;
    std::string pattern = (fs::temp_directory_path() / "output-table-XXXXXX").string();
    base_ = ::mkdtemp(pattern.data());
    ::chmod(base_.c_str(), 0755);
    outputs::testing::PrepareInputs(base_);
  }
  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(base_, ignored)) ::chmod(entry.path().c_str(), 0755);
    fs::remove_all(base_, ignored);
  }

  Outcome Run(const Writer& writer, const Situation& s, const std::string& dir) {
    const std::string outFile = base_ + "/stdout", errFile = base_ + "/stderr";
    if (s.fullDisk && (!privateMounts_ || ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=48k,mode=0755") != 0 ||
                       ::chown(dir.c_str(), kUser, kUser) != 0)) {
      Outcome none;
      none.unavailable = true;
      return none;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::umask(022);
      std::string path;
      if (!s.arrange(dir, &path)) ::_exit(77);
      const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      const int in = ::open("/dev/null", O_RDONLY);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::dup2(in, 0);
      if (!orvo::testing::BecomeOrdinaryUser()) ::_exit(99);
      std::vector<std::string> args = writer.command(base_, path, s.terminate || s.fullDisk);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::setenv("XDG_CONFIG_HOME", (base_ + "/config").c_str(), 1);
      ::execv(argv[0], argv.data());
      ::_exit(98);
    }
    if (s.terminate) {
      // Half-way: the new text has begun to reach its file.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (OpenOutputSize(pid, dir) < 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
          Outcome early;
          early.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
          return early;  // ended before it could be stopped
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      ::kill(pid, SIGTERM);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome o;
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.unavailable = o.status == 77;
    o.out = Read(outFile);
    o.err = Read(errFile);
    return o;
  }

  std::string base_;
  bool privateMounts_ = false;
};

// Every file is named .png, which vistrel's commands ask for and tessary
// takes like any name.
bool OldOutput(const std::string& dir, std::string* path) {
  WriteOwned(dir + "/out.png", kOld, 0640);
  *path = dir + "/out.png";
  return true;
}

const Situation kSituations[] = {
    {"read-only file",
     [](const std::string& dir, std::string* path) {
       WriteOwned(dir + "/out.png", kOld, 0444);
       *path = dir + "/out.png";
       return true;
     },
     true, EACCES, false, false, "out.png", 0444, {"out.png"}},
    {"read-only directory",
     [](const std::string& dir, std::string* path) {
       WriteOwned(dir + "/out.png", kOld, 0666);
       ::chmod(dir.c_str(), 0555);
       *path = dir + "/out.png";
       return true;
     },
     true, EACCES, false, false, "out.png", 0666, {"out.png"}},
    {"symbolic link",
     [](const std::string& dir, std::string* path) {
       WriteOwned(dir + "/target.png", kOld, 0640);
       fs::create_symlink("target.png", dir + "/out.png");
       *path = dir + "/out.png";
       return true;
     },
     false, 0, false, false, "target.png", 0640, {"out.png", "target.png"}},
    {"dangling symbolic link",
     [](const std::string& dir, std::string* path) {
       fs::create_symlink("made.png", dir + "/out.png");
       *path = dir + "/out.png";
       return true;
     },
     false, 0, false, false, "made.png", 0644, {"out.png", "made.png"}},
    {"hard link",
     [](const std::string& dir, std::string* path) {
       WriteOwned(dir + "/out.png", kOld, 0640);
       fs::create_hard_link(dir + "/out.png", dir + "/other.png");
       *path = dir + "/out.png";
       return true;
     },
     false, 0, false, false, "other.png", 0640, {"out.png", "other.png"}},
    {"full disk", OldOutput, true, ENOSPC, false, true, "out.png", 0640, {"out.png"}},
    {"SIGTERM half-way", OldOutput, true, 0, true, false, "out.png", 0640, {"out.png"}},
};

TEST_F(OutputTableTest, EveryWriterInEverySituation) {
  for (const Writer& writer : Writers()) {
    for (const Situation& s : kSituations) {
      if (s.terminate && !writer.canTerminate) continue;
      SCOPED_TRACE(std::string(writer.name) + ", " + s.name);
      const std::string dir = base_ + "/case";
      fs::create_directory(dir);
      ::chown(dir.c_str(), kUser, kUser);
      const Outcome o = Run(writer, s, dir);
      if (o.unavailable) {
        std::printf("note: %s cannot be made here\n", s.name);
        fs::remove_all(dir);
        continue;
      }
      const std::string written = dir + "/" + s.written;
      if (s.terminate) {
        EXPECT_EQ(o.status, 128 + SIGTERM) << o.err;
      } else if (s.fails) {
        EXPECT_EQ(o.status, writer.failureStatus) << o.err << o.out;
        EXPECT_EQ(o.err + o.out, writer.failureMessage(dir + "/out.png", s.reason));
      } else {
        EXPECT_EQ(o.status, 0) << o.err << o.out;
      }
      if (s.fails) {
        EXPECT_EQ(Read(written), kOld);
      } else {
        EXPECT_TRUE(writer.isNewText(Read(written))) << Read(written).substr(0, 80);
        EXPECT_EQ(Read(dir + "/out.png"), Read(written));
        EXPECT_EQ(fs::is_symlink(dir + "/out.png"),
                  std::string(s.written) != "out.png" && std::string(s.written) != "other.png");
      }
      EXPECT_EQ(ModeOf(written), s.mode);
      EXPECT_EQ(Names(dir), s.after);
      if (s.fullDisk) ::umount2(dir.c_str(), MNT_DETACH);
      ::chmod(dir.c_str(), 0755);
      fs::remove_all(dir);
    }
  }
}

}  // namespace
