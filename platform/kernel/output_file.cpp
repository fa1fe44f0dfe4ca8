// Outputs are written into a temporary beside the file and put in place at
// the end; see platform/output_file.h for what a person can rely on.
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/kernel/temporary_cleanup.h"

namespace platform {
namespace {

bool refuseUnnamed = false;

constexpr int kMaxLinkHops = 40;

// Blocks the signals that would end the program while a name that must not
// be left behind exists for a moment.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &saved_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

bool IsSystemPath(const std::string& path) { return path.rfind("/proc/", 0) == 0 || path.rfind("/dev/", 0) == 0; }

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

enum class Resolved { File, System, Failed };

// The file that path names with every symbolic link followed, also when the
// last link points at nothing yet (that file is then made).
Resolved FollowLinks(const char* path, std::string* target, int* error) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    if (IsSystemPath(current)) return Resolved::System;
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) {
        *error = errno;
        return Resolved::Failed;
      }
      *target = current;
      return Resolved::File;
    }
    if (!S_ISLNK(info.st_mode)) {
      *target = current;
      return Resolved::File;
    }
    std::string text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(current.c_str(), text.data(), text.size());
    if (n < 0) {
      *error = errno;
      return Resolved::Failed;
    }
    text.resize(static_cast<std::size_t>(n));
    current = text.front() == '/' ? text : DirectoryOf(current) + "/" + text;
  }
  *error = ELOOP;
  return Resolved::Failed;
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

bool WriteAll(int fd, const char* data, std::size_t size, off_t at = -1) {
  while (size > 0) {
    const ssize_t n = at < 0 ? write(fd, data, size) : pwrite(fd, data, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    if (at >= 0) at += n;
  }
  return true;
}

// A name for a moment's file beside the target: short, so that targets with
// names of any length work.
std::string MomentName(unsigned attempt) {
  char name[40];
  std::snprintf(name, sizeof name, ".tmp-%d-%lx-%u", static_cast<int>(getpid()),
                static_cast<unsigned long>(std::time(nullptr) ^ reinterpret_cast<std::uintptr_t>(&attempt)), attempt);
  return name;
}

bool UnnamedRefused(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

}  // namespace

bool OutputFile::Open(const char* path, mode_t newMode) {
  Abandon();
  error_ = 0;
  if (path == nullptr || path[0] == '\0') {
    error_ = ENOENT;
    return false;
  }
  struct stat info {};
  const bool exists = stat(path, &info) == 0;
  if (!exists && errno != ENOENT) {
    error_ = errno;
    return false;
  }
  if (exists && !S_ISREG(info.st_mode)) return OpenDirect(path);
  switch (FollowLinks(path, &target_, &error_)) {
    case Resolved::System: return OpenDirect(path);
    case Resolved::Failed: return false;
    case Resolved::File: break;
  }
  if (exists && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    error_ = errno;
    return false;
  }
  name_ = NameOf(target_);
  directory_ = open(DirectoryOf(target_).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (directory_ < 0) {
    error_ = errno;
    Close();
    return false;
  }
  replacing_ = exists;
  if (exists && info.st_nlink > 1) {
    targetFd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (targetFd_ < 0) {
      error_ = errno;
      Close();
      return false;
    }
  }
  const mode_t mode = exists ? (info.st_mode & 07777) : (newMode & 07777 & ~CurrentUmask());
  if (!OpenTemporary(mode, exists, info.st_uid, info.st_gid)) {
    Close();
    return false;
  }
  return true;
}

// The descriptor a name of the program's own descriptors stands for
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N), or -1.
int OwnDescriptor(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::size_t length = std::strlen(prefix);
    if (path.compare(0, length, prefix) != 0 || path.size() == length || path.size() > length + 9) continue;
    int fd = 0;
    for (std::size_t i = length; i < path.size(); ++i) {
      if (path[i] < '0' || path[i] > '9') return -1;
      fd = fd * 10 + (path[i] - '0');
    }
    return fd;
  }
  return -1;
}

bool OutputFile::OpenDirect(const std::string& path) {
  // What the program was given goes on where it stands: a shell's
  // redirection, appending or not, is kept as the shell made it.
  if (const int own = OwnDescriptor(path); own >= 0) {
    const int flags = fcntl(own, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY) {
      fd_ = fcntl(own, F_DUPFD_CLOEXEC, 3);
      if (fd_ >= 0) {
        mode_ = Mode::Direct;
        return true;
      }
    }
  }
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  mode_ = Mode::Direct;
  return true;
}

bool OutputFile::OpenTemporary(mode_t mode, bool replacing, uid_t owner, gid_t group) {
  // A file with other links gets its text copied in; its copy may be made
  // anywhere, so a directory we may not write is no obstacle.
  const bool inPlace = targetFd_ >= 0;
  const std::string directory = DirectoryOf(target_);
  int unnamedError = EOPNOTSUPP;
  if (!refuseUnnamed) {
    fd_ = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0 && inPlace) fd_ = open(P_tmpdir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    unnamedError = fd_ < 0 ? errno : 0;
    // The unnamed file is linked in through /proc.
    if (fd_ >= 0 && !inPlace && access("/proc/self/fd", X_OK) != 0) {
      close(fd_);
      fd_ = -1;
      unnamedError = EOPNOTSUPP;
    }
  }
  if (fd_ >= 0) {
    mode_ = inPlace ? Mode::InPlace : Mode::Unnamed;
  } else if (!UnnamedRefused(unnamedError)) {
    error_ = unnamedError;
    return false;
  } else {
    SignalsHeld held;
    for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      temporary_ = MomentName(attempt);
      fd_ = openat(directory_, temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
      error_ = errno;
      temporary_.clear();
      return false;
    }
    cleanupSlot_ = detail::RegisterTemporary(directory_, temporary_.c_str());
    mode_ = inPlace ? Mode::InPlace : Mode::Named;
  }
  if (replacing && !inPlace) {
    // The group where we may choose it (the owner only for the superuser);
    // then the bits, which a change of owner would have cleared.
    if (fchown(fd_, geteuid() == 0 ? owner : static_cast<uid_t>(-1), group) != 0) {
      [[maybe_unused]] int ignored = fchown(fd_, static_cast<uid_t>(-1), group);
    }
  }
  fchmod(fd_, mode);
  return true;
}

bool OutputFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0 || error_ != 0) return false;
  if (WriteAll(fd_, static_cast<const char*>(data), size)) return true;
  error_ = errno;
  return false;
}

void OutputFile::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool OutputFile::LinkUnnamed() {
  char proc[64];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd_);
  if (!replacing_) {
    if (linkat(AT_FDCWD, proc, directory_, name_.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) {
      error_ = errno;
      return false;
    }
  }
  // Linked under a passing name and renamed over the old file at once, with
  // the signals held so that nothing stays behind.
  SignalsHeld held;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string moment = MomentName(attempt);
    if (linkat(AT_FDCWD, proc, directory_, moment.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      error_ = errno;
      return false;
    }
    if (renameat(directory_, moment.c_str(), directory_, name_.c_str()) == 0) return true;
    error_ = errno;
    unlinkat(directory_, moment.c_str(), 0);
    return false;
  }
  error_ = EEXIST;
  return false;
}

bool OutputFile::CopyIntoPlace() {
  const off_t size = lseek(fd_, 0, SEEK_END);
  if (size < 0) {
    error_ = errno;
    return false;
  }
  // Room first, so that a full disk is found before the old text is touched.
  struct stat old {};
  if (fstat(targetFd_, &old) == 0 && size > old.st_size) {
    const int reserved = posix_fallocate(targetFd_, 0, size);
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
      error_ = reserved;
      return false;
    }
  }
  char chunk[1 << 16];
  for (off_t at = 0; at < size;) {
    const ssize_t n = pread(fd_, chunk, sizeof chunk, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : EIO;
      return false;
    }
    if (!WriteAll(targetFd_, chunk, static_cast<std::size_t>(n), at)) {
      error_ = errno;
      return false;
    }
    at += n;
  }
  if (ftruncate(targetFd_, size) != 0 || fsync(targetFd_) != 0) {
    error_ = errno;
    return false;
  }
  return true;
}

bool OutputFile::Commit() {
  if (mode_ == Mode::Closed) {
    if (error_ == 0) error_ = EBADF;
    return false;
  }
  if (error_ != 0) {
    Abandon();
    return false;
  }
  bool ok = true;
  if (mode_ == Mode::Direct) {
    if (close(fd_) != 0) {
      error_ = errno;
      ok = false;
    }
    fd_ = -1;
    Close();
    return ok;
  }
  // A replaced file's old text is only given up once the new one is on disk.
  if (replacing_ && mode_ != Mode::InPlace && fsync(fd_) != 0) {
    error_ = errno;
    Abandon();
    return false;
  }
  switch (mode_) {
    case Mode::Unnamed: ok = LinkUnnamed(); break;
    case Mode::InPlace: ok = CopyIntoPlace(); break;
    case Mode::Named:
      if (renameat(directory_, temporary_.c_str(), directory_, name_.c_str()) != 0) {
        error_ = errno;
        ok = false;
      } else {
        temporary_.clear();
      }
      break;
    default: break;
  }
  if (close(fd_) != 0 && ok) {
    error_ = errno;
    ok = false;
  }
  fd_ = -1;
  Close();
  return ok;
}

void OutputFile::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  Close();
}

void OutputFile::Close() {
  if (!temporary_.empty() && directory_ >= 0) unlinkat(directory_, temporary_.c_str(), 0);
  temporary_.clear();
  detail::UnregisterTemporary(cleanupSlot_);
  cleanupSlot_ = -1;
  if (targetFd_ >= 0) close(targetFd_);
  targetFd_ = -1;
  if (directory_ >= 0) close(directory_);
  directory_ = -1;
  target_.clear();
  name_.clear();
  replacing_ = false;
  mode_ = Mode::Closed;
}

}  // namespace platform

namespace platform::detail {
void PlanNamedTemporaries(bool named) { refuseUnnamed = named; }
}  // namespace platform::detail
