// Mutexes: ownership within the process, and named ones shared with other
// processes of the user through a lock that ends with its process.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/kernel.h"

namespace {

// Points XDG_RUNTIME_DIR at a fresh directory for each test, so that lock files of named mutexes
// do not mix with those of the user's session or of another test. Children made by fork inherit
// the setting and therefore meet the parent at the same locks.
class MutexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvo-mutex-test-XXXXXX";
    runtime_ = mkdtemp(pattern);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    if (old != nullptr) oldRuntime_ = old;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override {
    if (oldRuntime_.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(runtime_, ignored);
  }

  // A child process that takes the mutex, says so through a pipe and then
  // holds it for holdMs (or until killed), and ends without releasing it.
  pid_t HoldInChild(const char* name, int holdMs) {
    // The parent blocks on this pipe until the child reports, so when HoldInChild returns a pid
    // the mutex is already held and no test has to guess a delay.
    int ends[2];
    if (pipe(ends) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
      close(ends[0]);
      HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
      bool taken = mutex != nullptr && WaitForSingleObject(mutex, 5000) == WAIT_OBJECT_0;
      char said = taken ? 'y' : 'n';
      if (write(ends[1], &said, 1) != 1) _exit(3);
      usleep(static_cast<useconds_t>(holdMs) * 1000);
      // _exit ends the child without running the destructors and exit handlers it inherited from
      // the test program, and without a ReleaseMutex.
      _exit(taken ? 0 : 2);
    }
    // With the parent's copy of the write end closed, a child that dies silently makes read return
    // 0 instead of blocking forever.
    close(ends[1]);
    char said = 0;
    bool ok = read(ends[0], &said, 1) == 1 && said == 'y';
    close(ends[0]);
    // A child that did not get the mutex is killed and reaped here; after a failed fork pid is
    // already -1 and is returned below.
    if (!ok && pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    return pid;
  }

  std::string runtime_;
  std::string oldRuntime_;
};

TEST_F(MutexTest, OwnershipIsCountedAndOnlyTheOwnerReleases) {
  // The cast gives both list elements the same type, without which the list's type could not be
  // deduced.
  for (const char* name : {static_cast<const char*>(nullptr), "Orvo.Counted"}) {
    SCOPED_TRACE(name != nullptr ? name : "unnamed");
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    ASSERT_NE(mutex, nullptr);
    EXPECT_FALSE(ReleaseMutex(mutex)) << "not owned yet";
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    // The two waits raise the count to 2, the two releases bring it back to 0, and the third
    // release fails as the first one did.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0) << "the owner may take it again";
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_TRUE(CloseHandle(mutex));
    EXPECT_FALSE(CloseHandle(mutex)) << "closed already";
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_FAILED);
  }
}

TEST_F(MutexTest, HandlesToOneNameInOneProcessAreOneMutex) {
  HANDLE first = CreateMutexA(nullptr, TRUE, "Orvo.Shared");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE second = CreateMutexA(nullptr, TRUE, "Orvo.Shared");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // The second create adds no ownership although it asks for it, so the count is 1 from the first
  // create plus 1 from this wait. Two releases, through either handle, use it up and the third
  // fails.
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0) << "no lock against itself";
  EXPECT_TRUE(ReleaseMutex(second));
  EXPECT_TRUE(ReleaseMutex(first)) << "the initial ownership";
  EXPECT_FALSE(ReleaseMutex(first));
  EXPECT_TRUE(CloseHandle(first));
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0) << "the other handle still works";
  EXPECT_TRUE(ReleaseMutex(second));
  EXPECT_TRUE(CloseHandle(second));
}

TEST_F(MutexTest, AnotherProcessHoldingTheNameMakesAWaitTimeOutUntilItEnds) {
  // A minute is far longer than the test needs, so the holder ends by the signal below and not by
  // itself.
  pid_t holder = HoldInChild("Orvo.Instance", 60000);
  ASSERT_GT(holder, 0);
  HANDLE mutex = CreateMutexA(nullptr, TRUE, "Orvo.Instance");
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << "held elsewhere: not owned";
  EXPECT_FALSE(ReleaseMutex(mutex));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(mutex, 50), WAIT_TIMEOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50)) << "it waited its time";
  HANDLE other = CreateMutexA(nullptr, FALSE, "Orvo.Another");
  EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_OBJECT_0) << "other names are free";
  CloseHandle(other);
  // The holder dies without releasing: the lock goes with it.
  kill(holder, SIGKILL);
  // Waiting for the child makes sure it has really ended, and its lock with it, before the mutex
  // is tried again.
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(WaitForSingleObject(mutex, 5000), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(CloseHandle(mutex));
}

TEST_F(MutexTest, AnInfiniteWaitEndsWhenTheHolderLetsGo) {
  pid_t holder = HoldInChild("Orvo.Brief", 200);
  ASSERT_GT(holder, 0);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "Orvo.Brief");
  // Has to run within the 200 ms the child holds the mutex; the infinite wait after it then
  // returns once the child exits.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Now the child would wait in vain while this process holds it.
  pid_t waiter = fork();
  if (waiter == 0) {
    // The child starts with a copy of the memory of a process that owns this mutex, yet must not
    // count as the owner: it exits with 0 only if its wait times out.
    HANDLE again = CreateMutexA(nullptr, FALSE, "Orvo.Brief");
    _exit(WaitForSingleObject(again, 100) == WAIT_TIMEOUT ? 0 : 1);
  }
  waitpid(waiter, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process could not take it";
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

TEST_F(MutexTest, NamesThatLookLikePathsStayInsideTheLockDirectory) {
  for (const char* name : {"../escape", "a/b", ".hidden", "Local\\Orvo", "x y%z"}) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name);
    ASSERT_NE(mutex, nullptr) << name;
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << name;
    CloseHandle(mutex);
  }
  int files = 0;
  // The walk is recursive so that a name with a slash that made a subdirectory would be noticed. A
  // file placed outside runtime_ would not be seen here, but would leave the count below 5.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(runtime_)) {
    if (entry.is_regular_file()) {
      ++files;
      EXPECT_EQ(entry.path().parent_path(), std::filesystem::path(runtime_) / "orvo-locks") << entry.path();
    }
  }
  EXPECT_EQ(files, 5) << "one file each, none shared";
  std::string tooLong(MAX_PATH + 1, 'n');
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, tooLong.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(MutexTest, OtherHandlesAreNoMutexes) {
  WIN32_FIND_DATAA found;
  // The pattern matches at least the directory's own "." entry, so the wait below gets a live
  // handle of another kind, not an invalid one.
  HANDLE search = FindFirstFileA((runtime_ + "/*").c_str(), &found);
  EXPECT_EQ(WaitForSingleObject(search, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(ReleaseMutex(nullptr));
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

}  // namespace
