#include "tests/support/file_state.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace orvo::testing {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteOwned(const std::string& path, const std::string& text, mode_t mode) {
  std::ofstream(path, std::ios::binary) << text;
  ::chown(path.c_str(), kOrdinaryUser, kOrdinaryUser);
  ::chmod(path.c_str(), mode);
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(dir, ignored)) names.insert(entry.path().filename().string());
  return names;
}

bool BecomeOrdinaryUser() {
  if (::getuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0 &&
         ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0;
}

long long OpenOutputSize(pid_t pid, const std::string& dir) {
  std::error_code ignored;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
    std::error_code e;
    const std::string target = fs::read_symlink(fd.path(), e).string();
    if (e || target.rfind(dir + "/", 0) != 0) continue;
    struct stat info {};
    if (::stat(fd.path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) return info.st_size;
  }
  return -1;
}

int TerminateOnceWriting(pid_t pid, const std::string& dir) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (OpenOutputSize(pid, dir) < 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

}  // namespace orvo::testing
