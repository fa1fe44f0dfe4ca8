// The single-instance rule across two processes: a second vistrel started
// while the first still shows its empty window raises that one and ends;
// once the first shows a picture, a second one starts.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/testing.h"
#include "tests/viewer/window_fixture.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/startup.h"
#include "viewer/state.h"

namespace viewer_tests {
namespace {

class SingleInstanceTest : public WindowTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    // Both processes publish their windows under this runtime directory.
    runtime_ = Path("run");
    mkdir(runtime_.c_str(), 0700);
    platform::testing::UseWindowRegistry(runtime_ + "/orvo-windows");
    platform::testing::SetScreenSize(1024, 768);
  }
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    WindowTest::TearDown();
  }

  // Starts the real program without a screen, as a second user start would.
  void Spawn(const std::vector<std::string>& arguments) {
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
      std::vector<std::string> words = {ORVO_BINARY_DIR "/viewer/vistrel", "--headless"};
      words.insert(words.end(), arguments.begin(), arguments.end());
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }

  // The child's exit code, or -1 while it still runs after the time given.
  int ChildExit(std::chrono::milliseconds patience) {
    auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  std::string runtime_;
  pid_t child_ = -1;
};

TEST_F(SingleInstanceTest, ASecondStartRaisesTheEmptyFirstWindowAndEnds) {
  std::string picture = WritePicture("a.bmp", 3, 3);
  ASSERT_NE(Start(), nullptr);
  ASSERT_EQ(Title(), "Vistrel");
  Spawn({picture});
  // The first instance hears of the second one in its own loop.
  int exitCode = -1;
  int raised = -1;
  platform::testing::WhenIdle([&] { exitCode = ChildExit(std::chrono::seconds(20)); });
  platform::testing::WhenIdle([&] {
    raised = platform::testing::RaiseCount(State.MainWindow);
    platform::testing::ChooseMenuItem(State.MainWindow, CmdExit);
  });
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(FileListEmpty());  // the new command line is not passed on
}

TEST_F(SingleInstanceTest, OnceTheFirstShowsAPictureASecondOneStarts) {
  std::string picture = WritePicture("a.bmp", 3, 3);
  ASSERT_NE(Start({picture}), nullptr);
  ASSERT_EQ(Title(), picture);
  std::string second = WritePicture("second.bmp", 3, 3);
  Spawn({"-r-1", "-d1", second});
  // The second instance shows its picture in a window of its own.
  HWND found = nullptr;
  for (int i = 0; i < 2000 && found == nullptr; ++i) {
    found = FindWindowA(kClassName, second.c_str());
    if (found == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(found, nullptr);
  EXPECT_NE(found, State.MainWindow);
  EXPECT_EQ(ChildExit(std::chrono::milliseconds(0)), -1);  // still running
  EXPECT_EQ(platform::testing::RaiseCount(State.MainWindow), 0);
}

}  // namespace
}  // namespace viewer_tests
