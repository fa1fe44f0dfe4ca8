#include "dxf/source_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace dxf {
namespace {

constexpr int kWindowCount = 4;
constexpr std::size_t kWindowCapacity = 256 * 1024;
// A jump reads little at first and more as reading goes on, so that many
// short jumps (block expansions) stay cheap and long runs stay fast.
constexpr std::size_t kFirstRead = 16 * 1024;

}  // namespace

struct SourceStream::Window {
  std::vector<char> buffer;
  std::int64_t start = 0;   // file position of buffer[0]
  std::size_t length = 0;   // bytes held
  std::size_t cursor = 0;   // next byte to read
  std::size_t scanned = 0;  // bytes from cursor already known to hold no LF
  std::size_t nextRead = kFirstRead;
  bool atEnd = false;
  bool used = false;
  std::uint64_t lastUse = 0;
};

SourceStream::SourceStream() : windows_(new Window[kWindowCount]) {}

SourceStream::~SourceStream() { Close(); }

bool SourceStream::OpenFile(const char* path) {
  Close();
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  size_ = info.st_size;
  isOpen_ = true;
  Seek(0);
  return true;
}

void SourceStream::OpenMemory(std::string_view bytes) {
  Close();
  memory_ = bytes.data();
  size_ = static_cast<std::int64_t>(bytes.size());
  isOpen_ = true;
  Seek(0);
}

void SourceStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  memory_ = nullptr;
  isOpen_ = false;
  size_ = 0;
  for (int i = 0; i < kWindowCount; ++i) {
    windows_[i].used = false;
    // Keep the usual buffer for the next conversion, drop one grown by a
    // giant line.
    if (windows_[i].buffer.size() > kWindowCapacity) std::vector<char>().swap(windows_[i].buffer);
  }
  active_ = nullptr;
  LoadCursor();
}

bool SourceStream::IsOpen() const { return isOpen_; }

std::size_t SourceStream::ReadAt(std::int64_t position, char* out, std::size_t bytes) {
  if (position >= size_) return 0;
  bytes = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(bytes), size_ - position));
  if (memory_ != nullptr) {
    std::memcpy(out, memory_ + position, bytes);
    return bytes;
  }
  std::size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::pread(fd_, out + done, bytes - done, position + static_cast<std::int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a read error ends the input here
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// Moves the unread tail to the front and reads more behind it.
bool SourceStream::Refill(Window& w) {
  if (w.atEnd) return false;
  if (w.cursor > 0) {
    std::memmove(w.buffer.data(), w.buffer.data() + w.cursor, w.length - w.cursor);
    w.start += static_cast<std::int64_t>(w.cursor);
    w.length -= w.cursor;
    w.cursor = 0;
  }
  if (w.buffer.size() < kWindowCapacity) w.buffer.resize(kWindowCapacity);
  if (w.length == w.buffer.size()) w.buffer.resize(w.buffer.size() * 2);  // a line longer than the window
  const std::size_t room = w.buffer.size() - w.length;
  const std::size_t want = std::min(room, w.nextRead);
  const std::size_t got = ReadAt(w.start + static_cast<std::int64_t>(w.length), w.buffer.data() + w.length, want);
  w.nextRead = std::min(w.nextRead * 2, kWindowCapacity);
  if (got == 0) {
    w.atEnd = true;
    return false;
  }
  w.length += got;
  return true;
}

void SourceStream::SaveCursor() {
  if (active_ != nullptr) active_->cursor = static_cast<std::size_t>(next_ - active_->buffer.data());
}

void SourceStream::LoadCursor() {
  if (active_ == nullptr) {
    next_ = end_ = nullptr;
    return;
  }
  next_ = active_->buffer.data() + active_->cursor;
  end_ = active_->buffer.data() + active_->length;
}

bool SourceStream::ReadLineSlow(std::string_view* line) {
  if (active_ == nullptr) return false;
  SaveCursor();
  Window& w = *active_;
  for (;;) {
    const char* base = w.buffer.data();
    const std::size_t unscanned = w.length - w.cursor - w.scanned;
    const char* lf =
        unscanned == 0 ? nullptr : static_cast<const char*>(std::memchr(base + w.cursor + w.scanned, '\n', unscanned));
    if (lf != nullptr) {
      const char* begin = base + w.cursor;
      const char* end = lf;
      if (end > begin && end[-1] == '\r') --end;
      *line = std::string_view(begin, static_cast<std::size_t>(end - begin));
      w.cursor = static_cast<std::size_t>(lf + 1 - base);
      w.scanned = 0;
      LoadCursor();
      return true;
    }
    w.scanned = w.length - w.cursor;
    if (!Refill(w)) {
      // The unterminated rest is not a line; it stays unread.
      LoadCursor();
      return false;
    }
  }
}

std::int64_t SourceStream::Tell() const {
  if (active_ == nullptr) return 0;
  return active_->start + (next_ - active_->buffer.data());
}

SourceStream::Window* SourceStream::Take(std::int64_t position) {
  Window* found = nullptr;
  for (int i = 0; i < kWindowCount; ++i) {
    Window& w = windows_[i];
    if (w.used && position >= w.start && position <= w.start + static_cast<std::int64_t>(w.length)) {
      if (found == nullptr || &w == active_) found = &w;
    }
  }
  if (found != nullptr) return found;
  Window* oldest = &windows_[0];
  for (int i = 0; i < kWindowCount; ++i) {
    Window& w = windows_[i];
    if (!w.used) {
      oldest = &w;
      break;
    }
    if (w.lastUse < oldest->lastUse) oldest = &w;
  }
  oldest->used = true;
  oldest->start = position;
  oldest->length = 0;
  oldest->cursor = 0;
  oldest->nextRead = kFirstRead;
  oldest->atEnd = false;
  return oldest;
}

void SourceStream::Seek(std::int64_t position) {
  if (!isOpen_) return;
  SaveCursor();
  position = std::clamp<std::int64_t>(position, 0, size_);
  Window* w = Take(position);
  w->cursor = static_cast<std::size_t>(position - w->start);
  w->scanned = 0;
  // A window that stopped at the end may have been filled before the file
  // was seen whole; let it try again.
  w->atEnd = false;
  w->lastUse = ++clock_;
  active_ = w;
  LoadCursor();
}

}  // namespace dxf
