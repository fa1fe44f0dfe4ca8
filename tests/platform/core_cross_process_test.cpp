// FindWindowA and BringWindowToTop across processes, with a helper process.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/platform/copy_data_checksum.h"
#include "tests/platform/core_test_support.h"

// Declared here because POSIX leaves that to the program; the helpers are given this process's
// environment through it.
extern char** environ;

namespace core_test {
namespace {

// The helper gets registry_ as its first argument, so both processes publish and look up windows
// in the same directory. A helper started successfully has to be reaped with WaitForExit, which
// also bounds how long a stuck one can hold up the run.
class CrossProcessTest : public CoreTest {
 protected:
  // Starts the helper and waits (at most ten seconds) until it says it is ready.
  pid_t StartHelper(const char* mode, const char* title) {
    // The pipe becomes the helper's standard output, and its first bytes are the ready signal.
    // Returns -1 when the pipe, the spawn or the signal fails.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string helper = CORE_WINDOW_HELPER;
    // The argument array needs pointers to non-const char, although posix_spawn does not modify
    // the strings.
    char* arguments[] = {helper.data(), registry_.data(), const_cast<char*>(mode), const_cast<char*>(title), nullptr};
    pid_t pid = -1;
    int failed = posix_spawn(&pid, helper.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end before waiting. Otherwise a helper that died early
    // would cause no end of file, and the poll would run its full ten seconds.
    close(pipeEnds[1]);
    if (failed != 0) {
      close(pipeEnds[0]);
      return -1;
    }
    pollfd ready{pipeEnds[0], POLLIN, 0};
    char line[16] = {};
    // poll also reports a closed pipe as one ready descriptor, so the read tells the cases apart:
    // 0 bytes means the helper ended without a word. What it wrote is not compared.
    if (poll(&ready, 1, 10000) != 1 || read(pipeEnds[0], line, sizeof line - 1) <= 0) {
      kill(pid, SIGKILL);
      // Reaped here, since the caller gets -1 and no longer has a pid to wait for.
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
    close(pipeEnds[0]);
    return pid;
  }

  // The helper's exit code, or -1 when it did not end within ten seconds.
  static int WaitForExit(pid_t pid) {
    // A steady clock, so that setting the system time cannot stretch or cut the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // -2 marks a helper ended by a signal, distinct from the -1 of a timeout. With WNOHANG,
      // waitpid returns 0 while the helper still runs.
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }

  int EntriesLeft() const {
    int count = 0;
    // Counts entries of whatever kind, not just the .win files, so 0 means the registry directory
    // is empty.
    for (const auto& entry : std::filesystem::directory_iterator(registry_)) {
      (void)entry;
      ++count;
    }
    return count;
  }
};

TEST_F(CrossProcessTest, FindsAndRaisesAWindowOfAnotherProcess) {
  pid_t helper = StartHelper("wait-raise", "Vistrel");
  ASSERT_GT(helper, 0);
  EXPECT_EQ(FindWindowA("OrvoHelperClass", "Other title"), nullptr);
  // The class name is matched without regard to case; the lookup before it shows that a wrong
  // title is enough to find nothing.
  HWND found = FindWindowA("orvohelperclass", "Vistrel");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(IsWindow(found));
  char text[32];
  // The returned length leaves out the terminating NUL.
  EXPECT_EQ(GetWindowTextA(found, text, sizeof text), 7);
  EXPECT_STREQ(text, "Vistrel");
  GetClassNameA(found, text, sizeof text);
  EXPECT_STREQ(text, "OrvoHelperClass");
  EXPECT_EQ(FindWindowA("OrvoHelperClass", "Vistrel"), found) << "the same handle each time";
  EXPECT_TRUE(BringWindowToTop(found));
  EXPECT_EQ(WaitForExit(helper), 0) << "the helper saw the raise and restored its window";
  EXPECT_EQ(FindWindowA("OrvoHelperClass", "Vistrel"), nullptr) << "its window is gone";
  EXPECT_FALSE(BringWindowToTop(found));
  EXPECT_EQ(EntriesLeft(), 0);
}

TEST_F(CrossProcessTest, EntriesOfAProcessThatIsGoneAreRemoved) {
  pid_t helper = StartHelper("vanish", "Vistrel");
  ASSERT_GT(helper, 0);
  EXPECT_EQ(WaitForExit(helper), 0);
  // Without this check the final count of 0 would prove nothing. It is the FindWindowA call below
  // that clears the dead process's entries; the null title matches any window of the class.
  EXPECT_GT(EntriesLeft(), 0) << "the helper left its entries behind";
  EXPECT_EQ(FindWindowA("OrvoHelperClass", nullptr), nullptr);
  EXPECT_EQ(EntriesLeft(), 0);
}

TEST_F(CrossProcessTest, OwnWindowsArePublishedWithTheirCurrentTitle) {
  HWND window = MakeWindow();
  // Set after the window was created, so its published entry has to follow the change.
  SetWindowTextA(window, "Vistrel - a.bmp");
  std::vector<std::string> published;
  for (const auto& entry : std::filesystem::directory_iterator(registry_)) {
    if (entry.path().extension() != ".win") continue;
    std::ifstream file(entry.path());
    published.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // An entry is the class name, a NUL and the title, with nothing after it. Comparing whole
  // vectors also requires exactly one such entry.
  EXPECT_EQ(published, (std::vector<std::string>{std::string(kClassName) + '\0' + "Vistrel - a.bmp"}));
  DestroyWindow(window);
  EXPECT_EQ(EntriesLeft(), 0) << "the last window takes the listener with it";
}

// Two starts of a single-instance program at the same instant, many times:
// under the named mutex exactly one registers its window each time (without
// it, about a quarter of the rounds made two).
TEST_F(CrossProcessTest, TwoStartsAtTheSameInstantUnderTheMutexRegisterOneWindow) {
  // Derived from the registry directory's name, so runs with different directories do not wait on
  // each other's mutex.
  std::string mutexName = "Orvo.Test." + std::filesystem::path(registry_).filename().string();
  constexpr int kRounds = 30;
  int twice = 0;
  for (int round = 0; round < kRounds; ++round) {
    struct Start {
      pid_t pid = -1;
      int input = -1, output = -1;
    } starts[2];
    for (Start& start : starts) {
      int in[2], out[2];
      ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);  // so the other start inherits neither end
      ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      // The duplicates on descriptors 0 and 1 do not carry close-on-exec, so they survive into the
      // helper.
      posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
      posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
      posix_spawn_file_actions_addclose(&actions, in[1]);
      posix_spawn_file_actions_addclose(&actions, out[0]);
      std::string helper = CORE_WINDOW_HELPER;
      char* arguments[] = {helper.data(), registry_.data(), const_cast<char*>("instance"), mutexName.data(), nullptr};
      ASSERT_EQ(posix_spawn(&start.pid, helper.c_str(), &actions, nullptr, arguments, environ), 0);
      posix_spawn_file_actions_destroy(&actions);
      close(in[0]);
      close(out[1]);
      start.input = in[1];
      start.output = out[0];
    }
    // Both go at once.
    for (Start& start : starts) ASSERT_EQ(write(start.input, "g", 1), 1);
    // Both answers are collected before either helper's input is closed.
    int created = 0, found = 0;
    for (Start& start : starts) {
      pollfd ready{start.output, POLLIN, 0};
      char line[16] = {};
      ASSERT_EQ(poll(&ready, 1, 10000), 1) << "round " << round;
      ASSERT_GT(read(start.output, line, sizeof line - 1), 0);
      // read leaves the last byte of the zeroed buffer alone, so line is terminated.
      std::string said(line);
      created += said == "created\n";
      found += said == "found\n";
    }
    for (Start& start : starts) {
      close(start.input);
      close(start.output);
      EXPECT_EQ(WaitForExit(start.pid), 0);
    }
    EXPECT_EQ(found, 1) << "round " << round;
    // Rounds with two windows are counted rather than stopping the test, so the last check can
    // report how often it happened.
    twice += created == 2;
  }
  EXPECT_EQ(twice, 0) << "rounds of " << kRounds << " that made two windows";
  EXPECT_EQ(EntriesLeft(), 0);
}

TEST_F(CrossProcessTest, CopyDataReachesAWindowOfAnotherProcessWithItsAnswer) {
  pid_t helper = StartHelper("copy", "Receiver");
  ASSERT_GT(helper, 0);
  HWND receiver = FindWindowA("OrvoHelperClass", "Receiver");
  ASSERT_NE(receiver, nullptr);
  HWND sender = MakeWindow();  // published, so the receiver can name it
  std::string large(3 << 20, '\0');
  // i * 7 alone repeats every 256 bytes, which would make all 4096-byte blocks alike. Adding i /
  // 4096 makes neighbouring blocks differ: byte 0 is 0, byte 4096 is 1. Blocks that change places
  // therefore change the checksum.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 + i / 4096);
  struct Case {
    const char* what;
    std::string bytes;
    ULONG_PTR data;
    HWND from;
  } cases[] = {
      {"names with a NUL between them", std::string("a.bmp\0/tmp/b c.pcx\0", 20), 1, sender},
      {"no bytes at all", "", 2, sender},
      {"a sender that is no window", "x", 3, nullptr},
      {"three megabytes", large, 4, sender},
      {"the last one", "end", 99, sender},
  };
  for (Case& c : cases) {
    COPYDATASTRUCT copy{c.data, static_cast<DWORD>(c.bytes.size()), c.bytes.empty() ? nullptr : c.bytes.data()};
    // The checksum is even and at least 2, so the added 1 shows whether the receiver recognised
    // the sender as a window, and no correct answer can be mistaken for the 0 of a failed send.
    LRESULT expected = CopyDataChecksum(c.bytes.data(), copy.cbData, c.data) + (c.from != nullptr ? 1 : 0);
    EXPECT_EQ(SendMessageA(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(c.from), reinterpret_cast<LPARAM>(&copy)),
              expected)
        << c.what;
  }
  // The case with data word 99 has to stay last, because the helper ends after it.
  EXPECT_EQ(WaitForExit(helper), 0) << "the receiver got the last one";
  COPYDATASTRUCT copy{1, 1, const_cast<char*>("x")};
  EXPECT_EQ(SendMessageA(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 0) << "its window is gone";
}

TEST_F(CrossProcessTest, CopyDataToAReceiverThatDoesNotAnswerGivesUpWithZero) {
  pid_t helper = StartHelper("copy-slow", "Slow receiver");
  ASSERT_GT(helper, 0);
  HWND receiver = FindWindowA("OrvoHelperClass", "Slow receiver");
  ASSERT_NE(receiver, nullptr);
  COPYDATASTRUCT copy{99, 3, const_cast<char*>("abc")};
  // The time is measured around the send itself. The lower bound shows that it waited at all, the
  // upper one that it returned by itself.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SendMessageA(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 0);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::seconds(2)) << "it gave the receiver a few seconds";
  EXPECT_LT(waited, std::chrono::seconds(8)) << "and did not wait for the answer";
  EXPECT_EQ(WaitForExit(helper), 0);
}

}  // namespace
}  // namespace core_test
