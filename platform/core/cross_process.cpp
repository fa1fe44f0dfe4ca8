#include "platform/core/cross_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/core/controls.h"
#include "platform/core/window_table.h"
#include "platform/kernel/ascii_case.h"
#include "platform/kernel/runtime_directory.h"

namespace platform::detail {
namespace {

// A window of another process, with the title and class name as its entry file had them when last
// read.
struct RemoteWindow {
  long pid;
  std::uintptr_t id;
  std::string title;
  std::string className;
};

struct RegistryState {
  std::string directoryOverride;
  std::string directory;  // resolved, or empty when unusable
  bool resolved = false;
  int listener = -1;
  // Ids of this process's own windows that have an entry file; requests from outside can reach no
  // others.
  std::set<std::uintptr_t> published;
  std::map<std::uintptr_t, RemoteWindow> remotes;
  std::uintptr_t nextRemote = 0x7F000010;
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

constexpr std::size_t kLongestEntry = 4096;
constexpr int kRequestWaitMs = 200;
constexpr std::size_t kLongestRequestLine = 128;
// A copy may carry a long list of names; its bytes must all come promptly.
constexpr unsigned long kLongestCopyData = 64ul << 20;
constexpr int kPayloadWaitMs = 2000;
constexpr int kCopyAnswerMs = 5000;
constexpr int kRaiseAnswerMs = 2000;

// On Linux sun_path holds 108 bytes, so a directory of up to 83 characters passes: 83 + 24 = 107.
bool FitsSocketPath(const std::string& directory) {
  // Room for "/<pid>.sock" in a socket address.
  return directory.size() + 24 < sizeof(sockaddr_un{}.sun_path);
}

const std::string& Directory() {
  RegistryState& state = State();
  if (state.resolved) return state.directory;
  // Set before the search, so a failure is remembered too: the directory stays empty and later
  // calls do not try again until a reset or a new override.
  state.resolved = true;
  std::vector<std::string> candidates;
  if (!state.directoryOverride.empty()) {
    // An override is the sole candidate; if it is unusable there is no fallback to the usual
    // places.
    candidates.push_back(state.directoryOverride);
  } else {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') candidates.push_back(std::string(runtime) + "/orvo-windows");
    candidates.push_back(std::string("/tmp/orvo-windows-").append(std::to_string(getuid())));
  }
  for (const std::string& candidate : candidates) {
    if (FitsSocketPath(candidate) && IsPrivateDirectory(candidate)) {
      state.directory = candidate;
      break;
    }
  }
  return state.directory;
}

std::string SocketPath(long pid) { return Directory() + "/" + std::to_string(pid) + ".sock"; }

// Process 1234 with window id 0x1f gives "1234-1f.win"; ParseEntryName reads the same form back.
std::string EntryName(long pid, std::uintptr_t id) {
  char name[64];
  std::snprintf(name, sizeof name, "%ld-%lx.win", pid, static_cast<unsigned long>(id));
  return name;
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
  // The terminating zero must fit as well, hence >= and not >.
  if (path.size() >= sizeof address->sun_path) return false;
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool PeerIsThisUser(int fd);

// A connected socket to the process's listener (run by this user), or -1.
int Connect(long pid) {
  sockaddr_un address;
  if (!FillAddress(SocketPath(pid), &address)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // The owner of the other end is checked before anything is sent to it.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !PeerIsThisUser(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool StartListening() {
  RegistryState& state = State();
  if (state.listener >= 0) return true;
  if (Directory().empty()) return false;
  sockaddr_un address;
  std::string path = SocketPath(getpid());
  if (!FillAddress(path, &address)) return false;
  // Non-blocking, because ServiceRaiseRequests accepts in a loop until nothing is pending; a
  // blocking listener would hang the program there.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  unlink(path.c_str());  // left by an earlier process with this id
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return false;
  }
  state.listener = fd;
  return true;
}

void StopListening() {
  RegistryState& state = State();
  if (state.listener < 0) return;
  close(state.listener);
  state.listener = -1;
  // The path comes from Directory(), so this must run before the resolved directory is cleared.
  unlink(SocketPath(getpid()).c_str());
}

bool WriteEntry(const std::string& name, const std::string& className, const std::string& title) {
  std::string path = Directory() + "/" + name;
  // Written under another name and then renamed, so a reader finds either the old entry or the
  // complete new one. ParseEntryName rejects the temporary name, since its ending is not exactly
  // ".win".
  std::string temporary = path + ".tmp";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  std::string content = className + '\0' + title;
  // ReadEntry takes in no more than this either. The class name comes first, so an overlong title
  // is what gets cut.
  content.resize(std::min(content.size(), kLongestEntry));
  bool written = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  close(fd);
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool ReadEntry(const std::string& path, std::string* className, std::string* title) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  char buffer[kLongestEntry];
  ssize_t length = read(fd, buffer, sizeof buffer);
  close(fd);
  if (length <= 0) return false;
  std::string content(buffer, static_cast<std::size_t>(length));
  std::size_t split = content.find('\0');
  if (split == std::string::npos) return false;
  *className = content.substr(0, split);
  *title = content.substr(split + 1);
  return true;
}

bool ParseEntryName(const char* name, long* pid, std::uintptr_t* id) {
  unsigned long value = 0;
  char tail[8] = {};
  // The tail must be exactly ".win": "1234-1f.win" gives 1234 and 0x1f, while "1234.sock" already
  // fails at the missing dash.
  if (std::sscanf(name, "%ld-%lx%7s", pid, &value, tail) != 3 || std::strcmp(tail, ".win") != 0 || *pid <= 0)
    return false;
  *id = value;
  return true;
}

// Signal 0 delivers nothing and only checks that the process exists. Failure for lack of
// permission still means it is there, so only ESRCH counts as gone.
bool ProcessGone(long pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

void RemoveStale(const std::string& entryPath, long pid) {
  unlink(entryPath.c_str());
  // The socket file serves every window of its process, so it is removed only when the process
  // itself is gone.
  if (ProcessGone(pid)) unlink(SocketPath(pid).c_str());
}

HWND RemoteHandle(long pid, std::uintptr_t id, const std::string& className, const std::string& title) {
  RegistryState& state = State();
  for (auto& [handle, remote] : state.remotes) {
    // The same remote window keeps its handle across calls, so callers can compare handles.
    if (remote.pid == pid && remote.id == id) {
      // A sender known only by its handle leaves what FindWindowA learnt.
      if (!className.empty()) {
        remote.title = title;
        remote.className = className;
      }
      return reinterpret_cast<HWND>(handle);
    }
  }
  std::uintptr_t handle = state.nextRemote;
  state.nextRemote += 4;
  state.remotes[handle] = RemoteWindow{pid, id, title, className};
  return reinterpret_cast<HWND>(handle);
}

// Whether the process at the other end of the socket runs as this user.
bool PeerIsThisUser(int fd) {
  // The kernel supplies these credentials, so they do not depend on anything the peer says.
  ucred peer{};
  socklen_t length = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

long PeerProcess(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  // Returns 0 when the process is unknown; HandleCopyData then passes no sender.
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 ? static_cast<long>(peer.pid) : 0;
}

// Reads until the buffer holds `wanted` bytes, the peer stops, or the
// deadline passes; true when it got them all.
bool ReadFully(int fd, std::string* buffer, std::size_t wanted, std::chrono::steady_clock::time_point deadline) {
  char chunk[16384];
  // Asking for 0 bytes succeeds at once, without touching the socket, as a copy without data
  // needs.
  while (buffer->size() < wanted) {
    // Recomputed on every turn, so the deadline covers the whole read and a peer that sends slowly
    // cannot extend it.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd wait{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) return false;
    // Capped at what is still missing, so bytes after the wanted ones stay in the socket.
    ssize_t length = read(fd, chunk, std::min(sizeof chunk, wanted - buffer->size()));
    if (length <= 0) return false;
    buffer->append(chunk, static_cast<std::size_t>(length));
  }
  return true;
}

// One request line, read a byte at a time so nothing after it is taken.
bool ReadLine(int fd, std::string* line, std::chrono::steady_clock::time_point deadline) {
  line->clear();
  while (line->size() < kLongestRequestLine) {
    std::string byte;
    if (!ReadFully(fd, &byte, 1, deadline)) return false;
    if (byte[0] == '\n') return true;
    line->push_back(byte[0]);
  }
  // The limit was reached without a newline; a line of 127 characters and its newline still
  // passes.
  return false;
}

HWND PublishedWindow(unsigned long id) {
  HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id));
  // The id comes from another process, so it becomes a handle only if this process published it
  // and the window still exists.
  return State().published.count(id) != 0 && FindWindowObject(window) != nullptr ? window : nullptr;
}

// "copy WINDOW SENDER DATA BYTES", then the bytes: the window's procedure
// gets WM_COPYDATA here, and its result goes back on the same connection.
void HandleCopyData(int fd, const std::string& line, std::chrono::steady_clock::time_point deadline) {
  unsigned long id = 0, sender = 0;
  unsigned long long data = 0;
  unsigned long bytes = 0;
  char tail = 0;
  // The last %c catches anything after the number: exactly 4 means the line ended there, so "copy
  // 1f 0 7 5" passes and "copy 1f 0 7 5x" gives 5 and is dropped.
  if (std::sscanf(line.c_str(), "copy %lx %lx %llx %lu%c", &id, &sender, &data, &bytes, &tail) != 4 ||
      bytes > kLongestCopyData)
    return;
  std::string payload;
  if (!ReadFully(fd, &payload, bytes, deadline)) return;
  HWND window = PublishedWindow(id);
  if (window == nullptr) return;
  long pid = PeerProcess(fd);
  // The empty names keep whatever title and class an earlier search stored for this sender.
  HWND from = sender != 0 && pid > 0 ? RemoteHandle(pid, sender, "", "") : nullptr;
  COPYDATASTRUCT copy{static_cast<ULONG_PTR>(data), static_cast<DWORD>(bytes), payload.empty() ? nullptr : payload.data()};
  // The payload lives only until this function returns, so the window procedure must copy what it
  // wants to keep. The sender waits for the result meanwhile, up to kCopyAnswerMs.
  LRESULT result = SendMessageA(window, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&copy));
  std::string answer = std::to_string(static_cast<long long>(result)) + "\n";
  send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
}

void HandleRequest(int fd) {
  if (!PeerIsThisUser(fd)) return;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestWaitMs);
  std::string line;
  if (!ReadLine(fd, &line, deadline)) return;
  unsigned long id = 0;
  if (line.starts_with("copy ")) {
    // The payload gets a fresh deadline of its own, not the rest of the one for the request line.
    HandleCopyData(fd, line, std::chrono::steady_clock::now() + std::chrono::milliseconds(kPayloadWaitMs));
    return;
  }
  if (std::sscanf(line.c_str(), "raise %lx", &id) != 1) return;
  HWND window = PublishedWindow(id);
  if (window != nullptr) PostMessageA(window, kMsgRaise, 0, 0);
  // The asker waits for this, so the raise is queued before its call returns.
  const char* answer = window != nullptr ? "ok\n" : "gone\n";
  send(fd, answer, std::strlen(answer), MSG_NOSIGNAL);
}

}  // namespace

void PublishTopLevel(HWND handle) {
  Window* window = FindWindowObject(handle);
  // Listening starts before the entry appears: a searcher probes the socket and deletes entries
  // whose process does not answer. Publishing a window again just rewrites its entry.
  if (window == nullptr || !IsTopLevel(*window) || !StartListening()) return;
  std::uintptr_t id = reinterpret_cast<std::uintptr_t>(handle);
  if (WriteEntry(EntryName(getpid(), id), window->windowClass ? window->windowClass->name : "", window->text))
    State().published.insert(id);
}

void UnpublishTopLevel(HWND handle) {
  RegistryState& state = State();
  std::uintptr_t id = reinterpret_cast<std::uintptr_t>(handle);
  if (state.published.erase(id) == 0) return;
  unlink((Directory() + "/" + EntryName(getpid(), id)).c_str());
  // The last published window takes the listener with it; the next PublishTopLevel opens it again.
  if (state.published.empty()) StopListening();
}

HWND FindRemoteWindow(const char* className, const char* title) {
  if (Directory().empty()) return nullptr;
  DIR* directory = opendir(Directory().c_str());
  if (directory == nullptr) return nullptr;
  std::vector<std::string> names;
  while (dirent* entry = readdir(directory)) names.push_back(entry->d_name);
  closedir(directory);
  // Directory order is arbitrary; sorting makes the choice among several matches repeatable. The
  // order is that of text, so "1000-..." comes before "999-...".
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    long pid = 0;
    std::uintptr_t id = 0;
    // Sockets, temporary files and this process's own windows are skipped here.
    if (!ParseEntryName(name.c_str(), &pid, &id) || pid == static_cast<long>(getpid())) continue;
    std::string path = Directory() + "/" + name;
    std::string entryClass, entryTitle;
    if (!ReadEntry(path, &entryClass, &entryTitle)) continue;
    // A null class name or title matches anything. Classes compare without regard to case, titles
    // exactly.
    if (className != nullptr && !EqualsIgnoringCase(entryClass, className)) continue;
    if (title != nullptr && entryTitle != title) continue;
    // A process that is gone, or no longer listens, leaves a stale entry.
    int probe = ProcessGone(pid) ? -1 : Connect(pid);
    if (probe < 0) {
      RemoveStale(path, pid);
      continue;
    }
    // The connection was only a probe; the other side reads no request line and drops it.
    close(probe);
    return RemoteHandle(pid, id, entryClass, entryTitle);
  }
  return nullptr;
}

bool IsRemoteWindow(HWND handle) { return State().remotes.count(reinterpret_cast<std::uintptr_t>(handle)) != 0; }

bool RemoteWindowText(HWND handle, std::string* title, std::string* className) {
  auto found = State().remotes.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == State().remotes.end()) return false;
  // This is the text from the last search, not a fresh question to the other process.
  if (title != nullptr) *title = found->second.title;
  if (className != nullptr) *className = found->second.className;
  return true;
}

bool RaiseRemoteWindow(HWND handle) {
  auto found = State().remotes.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == State().remotes.end()) return false;
  int fd = Connect(found->second.pid);
  if (fd < 0) return false;
  char request[48];
  int length = std::snprintf(request, sizeof request, "raise %lx\n", static_cast<unsigned long>(found->second.id));
  bool sent = send(fd, request, static_cast<std::size_t>(length), MSG_NOSIGNAL) == length;
  // Its answer says the raise is in the window's queue; a window that does
  // not answer in time may still get it.
  std::string answer;
  // Without an answer in time the result stays true, because the request did go out; "gone" turns
  // it into false.
  if (sent && ReadLine(fd, &answer, std::chrono::steady_clock::now() + std::chrono::milliseconds(kRaiseAnswerMs)))
    sent = answer == "ok";
  close(fd);
  return sent;
}

LRESULT SendRemoteCopyData(HWND handle, HWND sender, const COPYDATASTRUCT& copy) {
  auto found = State().remotes.find(reinterpret_cast<std::uintptr_t>(handle));
  // The receiver drops anything above the same limit, so an oversized copy fails here before
  // connecting. A 0 result can mean a failure or the window's own answer.
  if (found == State().remotes.end() || copy.cbData > kLongestCopyData || (copy.cbData > 0 && copy.lpData == nullptr))
    return 0;
  int fd = Connect(found->second.pid);
  if (fd < 0) return 0;
  std::uintptr_t from = reinterpret_cast<std::uintptr_t>(sender);
  // The receiver could not reach an unpublished sender, so it is sent as 0 and arrives as a null
  // handle.
  if (State().published.count(from) == 0) from = 0;
  char header[kLongestRequestLine];
  int length = std::snprintf(header, sizeof header, "copy %lx %lx %llx %lu\n", static_cast<unsigned long>(found->second.id),
                             static_cast<unsigned long>(from), static_cast<unsigned long long>(copy.dwData),
                             static_cast<unsigned long>(copy.cbData));
  std::string request(header, static_cast<std::size_t>(length));
  request.append(static_cast<const char*>(copy.lpData), copy.cbData);
  bool sent = true;
  // A send may take only part of a large request, so the loop goes on from what was accepted. An
  // interrupted call is repeated, any other error gives up.
  for (std::size_t done = 0; sent && done < request.size();) {
    ssize_t written = send(fd, request.data() + done, request.size() - done, MSG_NOSIGNAL);
    if (written > 0)
      done += static_cast<std::size_t>(written);
    else
      sent = errno == EINTR;
  }
  std::string answer;
  LRESULT result = 0;
  if (sent && ReadLine(fd, &answer, std::chrono::steady_clock::now() + std::chrono::milliseconds(kCopyAnswerMs))) {
    long long value = 0;
    // An answer that is not a number leaves the result at 0.
    if (std::sscanf(answer.c_str(), "%lld", &value) == 1) result = static_cast<LRESULT>(value);
  }
  close(fd);
  return result;
}

void ServiceRaiseRequests() {
  int listener = State().listener;
  if (listener < 0) return;
  for (;;) {
    int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    // Normally this means no connection is waiting, the usual way out of the loop.
    if (fd < 0) return;
    HandleRequest(fd);
    close(fd);
  }
}

int RaiseListenerDescriptor() { return State().listener; }

void ResetCrossProcess() {
  RegistryState& state = State();
  // Entries and socket are removed while Directory() still gives their location; the override and
  // the resolved path are cleared after that. nextRemote is not rewound, so handles given out
  // earlier are not reused for other windows.
  for (std::uintptr_t id : state.published) unlink((Directory() + "/" + EntryName(getpid(), id)).c_str());
  state.published.clear();
  StopListening();
  state.remotes.clear();
  state.directoryOverride.clear();
  state.directory.clear();
  state.resolved = false;
}

void SetWindowRegistryDirectory(const std::string& directory) {
  RegistryState& state = State();
  if (!state.published.empty()) return;  // only before any window is published
  // Closes any listener under the old directory first; the new one is resolved at its next use.
  StopListening();
  state.directoryOverride = directory;
  state.directory.clear();
  state.resolved = false;
}

std::string WindowRegistryDirectory() { return Directory(); }

}  // namespace platform::detail
