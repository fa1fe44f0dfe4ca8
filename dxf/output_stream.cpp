#include "dxf/output_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "dxf/number_text.h"

namespace dxf {
namespace {

// Each write into the page cache has a fixed cost that a larger write
// shares out; far larger ones (4 MB) cost more again.
constexpr std::size_t kBufferSize = 1024 * 1024;

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputStream::OutputStream() : buffer_(new char[kBufferSize]) {
  next_ = buffer_.get();
  end_ = next_;  // nothing may be written before an Open
}

OutputStream::~OutputStream() { Abandon(); }

bool OutputStream::OpenFile(const char* path) {
  Abandon();
  failed_ = false;
  struct stat info;
  const bool exists = ::stat(path, &info) == 0;
  // Through a symbolic link the file it names is replaced, not the link.
  std::string target = path;
  if (exists) {
    if (char* real = ::realpath(path, nullptr)) {
      target = real;
      std::free(real);
    }
  }
  if (!exists || S_ISREG(info.st_mode)) {
    // A new file beside the old one, renamed over it at the end.
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd >= 0) {
      ::fchmod(fd, exists ? (info.st_mode & 07777) : NewFileMode());
      fd_ = fd;
      tempPath_ = std::move(temp);
    }
  }
  if (fd_ < 0) {
    // Devices and pipes, or a directory we may not create files in.
    fd_ = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) return false;
  }
  path_ = std::move(target);
  next_ = buffer_.get();
  end_ = next_ + kBufferSize;
  return true;
}

void OutputStream::OpenMemory(std::string* out) {
  Abandon();
  failed_ = false;
  memory_ = out;
  memory_->clear();
  next_ = buffer_.get();
  end_ = next_ + kBufferSize;
}

void OutputStream::Flush() {
  if (capture_ != nullptr) {
    capture_->append(captureStart_, next_);
    next_ = captureStart_;
  }
  const std::size_t size = static_cast<std::size_t>(next_ - buffer_.get());
  next_ = buffer_.get();
  captureStart_ = next_;
  if (size == 0) return;
  if (memory_ != nullptr) {
    memory_->append(buffer_.get(), size);
  } else if (fd_ >= 0 && !failed_) {
    if (!WriteAll(fd_, buffer_.get(), size)) failed_ = true;
  }
}

void OutputStream::PutSlow(std::string_view text) {
  while (!text.empty()) {
    if (next_ == end_) Flush();
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(end_ - next_));
    std::memcpy(next_, text.data(), n);
    next_ += n;
    text.remove_prefix(n);
  }
}

void OutputStream::PutG(double value) {
  Reserve(kNumberTextSize);
  next_ = FormatG(next_, value);
}

void OutputStream::PutInt(int value) {
  Reserve(kNumberTextSize);
  next_ = FormatInt(next_, value);
}

void OutputStream::PutG3(double x, double y, double z) {
  Reserve(3 * kNumberTextSize + 2);
  next_ = FormatG(next_, x);
  *next_++ = ' ';
  next_ = FormatG(next_, y);
  *next_++ = ' ';
  next_ = FormatG(next_, z);
}

bool OutputStream::Close() {
  if (end_ == buffer_.get()) return true;  // not open
  capture_ = nullptr;
  Flush();
  end_ = next_ = buffer_.get();
  if (memory_ != nullptr) {
    memory_ = nullptr;
    return true;
  }
  bool ok = !failed_;
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  if (!tempPath_.empty()) {
    if (ok && ::rename(tempPath_.c_str(), path_.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
  path_.clear();
  return ok;
}

void OutputStream::Abandon() {
  end_ = next_ = buffer_.get();
  capture_ = nullptr;
  memory_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
  path_.clear();
}

}  // namespace dxf
