#include "platform/kernel/runtime_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform::detail {

bool IsPrivateDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info{};
  if (lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

std::string PrivateRuntimeDirectory(const std::string& leaf) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    std::string path = std::string(runtime) + "/" + leaf;
    if (IsPrivateDirectory(path)) return path;
  }
  std::string fallback = "/tmp/" + leaf + "-" + std::to_string(getuid());
  return IsPrivateDirectory(fallback) ? fallback : std::string{};
}

}  // namespace platform::detail
