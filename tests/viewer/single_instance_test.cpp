// The single-instance rule across two processes: a second vistrel started
// while the first still shows its empty window hands its names to that one,
// raises it and ends; once the first shows a picture, a second one starts.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/testing.h"
#include "tests/viewer/window_fixture.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/startup.h"
#include "viewer/state.h"

namespace viewer_tests {
namespace {

using ::testing::ElementsAre;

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
  void Spawn(const std::vector<std::string>& arguments, const std::string& directory = "") {
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
      if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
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

  // Keeps the first instance's loop turning (so it hears the child) until
  // the child has ended, then runs the action.
  void WhenChildEnded(int* exitCode, std::function<void()> then) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    poll_ = [this, exitCode, then, until] {
      *exitCode = ChildExit(std::chrono::milliseconds(5));
      if (*exitCode == -1 && std::chrono::steady_clock::now() < until)
        platform::testing::WhenIdle(poll_);
      else
        then();
    };
    platform::testing::WhenIdle(poll_);
  }

  std::string runtime_;
  pid_t child_ = -1;
  std::function<void()> poll_;
};

// The first instance hears of the second one in its own loop: the names
// come as dropped names do and start the show, and the second start ends.
TEST_F(SingleInstanceTest, ASecondStartHandsItsNamesToTheEmptyFirstWindowAndEnds) {
  std::string picture = WritePicture("a.bmp", 3, 3);
  std::filesystem::create_directory(Path("pics"));
  std::string inFolder = WritePicture("pics/b.bmp", 3, 3);
  ASSERT_NE(Start(), nullptr);
  ASSERT_EQ(Title(), "Vistrel");
  // Relative names are made absolute by the second start, from its own directory.
  Spawn({"-d7", "b.bmp", "@" + picture}, Path("pics"));
  int exitCode = -1;
  int raised = -1;
  std::string title;
  WhenChildEnded(&exitCode, [&] {
    raised = platform::testing::RaiseCount(State.MainWindow);
    title = Title();
    platform::testing::ChooseMenuItem(State.MainWindow, CmdExit);
  });
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(raised, 1);
  EXPECT_THAT(EntryNames(), ElementsAre(inFolder, picture));
  EXPECT_EQ(title, inFolder);  // the show started from the first name handed over
  EXPECT_EQ(State.Delay, 5);   // options stay with the start that had them
}

TEST_F(SingleInstanceTest, ASecondStartWithAnInvalidOptionHandsNothingAndFails) {
  ASSERT_NE(Start(), nullptr);
  Spawn({"-x", Path("a.bmp")});
  int exitCode = -1;
  WhenChildEnded(&exitCode, [] { platform::testing::ChooseMenuItem(State.MainWindow, CmdExit); });
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(exitCode, kStartFailed);
  EXPECT_TRUE(FileListEmpty());
}

TEST_F(SingleInstanceTest, HandedNamesJoinARunningShowAndForeignDataIsRefused) {
  std::string a = WritePicture("a.bmp", 3, 3);
  std::string b = WritePicture("b.bmp", 3, 3);
  ASSERT_NE(Start({"-d30", a, a}), nullptr);
  ASSERT_TRUE(State.Running);
  std::string names = b + std::string(1, '\0');
  COPYDATASTRUCT foreign{0x1234, static_cast<DWORD>(names.size()), names.data()};
  EXPECT_EQ(SendMessageA(State.MainWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&foreign)), 0);
  EXPECT_THAT(EntryNames(), ElementsAre(a, a));
  COPYDATASTRUCT handed{kHandedNamesTag, static_cast<DWORD>(names.size()), names.data()};
  EXPECT_EQ(SendMessageA(State.MainWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&handed)), 1);
  EXPECT_THAT(EntryNames(), ElementsAre(a, a, b));
  EXPECT_EQ(Title(), a);  // the show goes on as it was
  Wait(30000);
  Wait(30000);
  EXPECT_EQ(Title(), b);
  // Without the final zero, and with empty names between, the names still count.
  std::string unended = std::string(1, '\0') + a;
  handed = {kHandedNamesTag, static_cast<DWORD>(unended.size()), unended.data()};
  EXPECT_EQ(SendMessageA(State.MainWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&handed)), 1);
  EXPECT_THAT(EntryNames(), ElementsAre(a, a, b, a));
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
