// Mutexes. Within the process a mutex is a count of ownership (one thread);
// between processes a named one is an exclusive flock on a file in the
// user's private runtime directory, which the kernel drops when the process
// ends. Every handle to a name shares one lock, as flock would otherwise
// make two handles of one process exclude each other.
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/kernel.h"
#include "platform/kernel/runtime_directory.h"

namespace {

struct MutexObject {
  std::string name;  // empty for an unnamed mutex
  int fd = -1;       // the lock file of a named one
  int owned = 0;     // times this process took it and has not released it
  int handles = 0;
};

struct MutexHandle {
  std::shared_ptr<MutexObject> object;
};

std::map<std::string, std::weak_ptr<MutexObject>>& Named() {
  static std::map<std::string, std::weak_ptr<MutexObject>> named;
  return named;
}

std::map<HANDLE, MutexHandle>& Handles() {
  static std::map<HANDLE, MutexHandle> handles;
  return handles;
}

std::uintptr_t nextHandle = 0x4D0010;

constexpr std::size_t kLongestName = MAX_PATH;
constexpr long kRetryNs = 2'000'000;

// A file name for any mutex name: letters, digits, '-' and '.' stay, every
// other byte becomes %XX, so different names never share a file.
std::string FileNameOf(const std::string& name) {
  std::string file;
  for (unsigned char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 (c == '.' && !file.empty());
    if (plain) {
      file.push_back(static_cast<char>(c));
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      file += escaped;
    }
  }
  return file + ".lock";
}

int OpenLockFile(const std::string& name) {
  std::string directory = platform::detail::PrivateRuntimeDirectory("orvo-locks");
  if (directory.empty()) return -1;
  std::string path = directory + "/" + FileNameOf(name);
  return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// A child made by fork shares its parent's lock files: unlocking one would
// unlock the parent's. The child starts with no mutexes and closes the copies.
void ForgetInheritedMutexes() {
  static pid_t owner = getpid();
  if (owner == getpid()) return;
  owner = getpid();
  for (auto& [handle, entry] : Handles()) {
    if (entry.object->fd >= 0) close(entry.object->fd);
    entry.object->fd = -1;
  }
  Handles().clear();
  Named().clear();
}

MutexHandle* FindHandle(HANDLE handle) {
  ForgetInheritedMutexes();
  auto found = Handles().find(handle);
  return found == Handles().end() ? nullptr : &found->second;
}

// Takes the process-wide lock of a named mutex that this process does not
// own yet: at once (timeout 0), within the time, or whenever it comes.
enum class Take { Taken, TimedOut, Failed };

Take TakeLock(int fd, DWORD milliseconds) {
  if (milliseconds == INFINITE) {
    while (flock(fd, LOCK_EX) != 0)
      if (errno != EINTR) return Take::Failed;
    return Take::Taken;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Take::Taken;
    if (errno != EWOULDBLOCK && errno != EINTR) return Take::Failed;
    if (std::chrono::steady_clock::now() >= deadline) return Take::TimedOut;
    timespec pause{0, kRetryNs};
    nanosleep(&pause, nullptr);
  }
}

void GiveUp(MutexObject& object) {
  if (object.owned > 0 && object.fd >= 0) flock(object.fd, LOCK_UN);
  object.owned = 0;
}

}  // namespace

HANDLE CreateMutexA(void*, BOOL initialOwner, LPCSTR name) {
  ForgetInheritedMutexes();
  std::shared_ptr<MutexObject> object;
  bool existed = false;
  if (name != nullptr && *name != '\0') {
    std::string key = name;
    if (key.size() > kLongestName) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    object = Named()[key].lock();
    existed = object != nullptr;
    if (!object) {
      int fd = OpenLockFile(key);
      if (fd < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
      }
      object = std::make_shared<MutexObject>();
      object->name = key;
      object->fd = fd;
      Named()[key] = object;
    }
  } else {
    object = std::make_shared<MutexObject>();
  }
  HANDLE handle = reinterpret_cast<HANDLE>(nextHandle);
  nextHandle += 4;
  ++object->handles;
  Handles()[handle] = MutexHandle{object};
  if (initialOwner && !existed) {
    if (object->fd < 0 || TakeLock(object->fd, 0) == Take::Taken)
      object->owned = 1;
    else
      existed = true;  // another process holds it
  }
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  MutexHandle* found = FindHandle(handle);
  if (found == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  MutexObject& object = *found->object;
  if (object.owned == 0 && object.fd >= 0) {
    Take taken = TakeLock(object.fd, milliseconds);
    if (taken == Take::TimedOut) return WAIT_TIMEOUT;
    if (taken == Take::Failed) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
  }
  ++object.owned;
  return WAIT_OBJECT_0;
}

BOOL ReleaseMutex(HANDLE handle) {
  MutexHandle* found = FindHandle(handle);
  if (found == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  MutexObject& object = *found->object;
  if (object.owned == 0) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  if (--object.owned == 0 && object.fd >= 0) flock(object.fd, LOCK_UN);
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  ForgetInheritedMutexes();
  auto found = Handles().find(handle);
  if (found == Handles().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::shared_ptr<MutexObject> object = std::move(found->second.object);
  Handles().erase(found);
  if (--object->handles == 0) {
    GiveUp(*object);
    if (object->fd >= 0) close(object->fd);
    object->fd = -1;
    if (!object->name.empty()) Named().erase(object->name);
  }
  return TRUE;
}
