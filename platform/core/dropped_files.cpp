/*
 * Keeps dropped files available from the moment they land on a window until the program calls
 * DragFinish. DeliverDroppedFiles copies the names and the point into a table under a new handle,
 * then posts that handle with WM_DROPFILES or, for a disabled window, queues it for
 * DeliverHeldDrops. DragQueryFileA and DragQueryPoint look the handle up in the same table, and
 * DragFinish removes the entry, after which the handle finds nothing. PathsFromUriList stands
 * apart and turns the text of a URI list into paths.
 */
#include "platform/core/dropped_files.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/core/window_table.h"
#include "platform/shell.h"

namespace platform::detail {
namespace {

struct Drop {
  std::vector<std::string> names;
  POINT point;
};

constexpr UINT kCountQuery = 0xFFFFFFFF;
// A handle is a key into Drops(), not an address. Each delivery moves it on by 4, so the next drop
// does not share a key with one already finished.
std::uintptr_t nextDrop = 0x30010;

struct HeldDrop {
  HWND window;
  HDROP drop;
};
std::vector<HeldDrop>& Held() {
  static std::vector<HeldDrop> held;
  return held;
}
std::map<std::uintptr_t, std::unique_ptr<Drop>>& Drops() {
  static std::map<std::uintptr_t, std::unique_ptr<Drop>> drops;
  return drops;
}

Drop* FindDrop(HDROP handle) {
  auto found = Drops().find(reinterpret_cast<std::uintptr_t>(handle));
  return found == Drops().end() ? nullptr : found->second.get();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A '%' that two hex digits do not follow is kept as text: "a%20b" becomes "a b", while "50%"
// stays "50%".
std::string PercentDecoded(const std::string& text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        char byte = static_cast<char>(high * 16 + low);
        // An encoded zero byte is dropped, since it would end the path early wherever it is read
        // as a C string.
        if (byte != '\0') decoded.push_back(byte);
        i += 2;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

// "file:///a/b", "file://localhost/a/b" -> "/a/b"; other schemes are not files.
bool PathOfLine(std::string line, std::string* path) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  if (line.empty() || line[0] == '#') return false;
  constexpr std::string_view kScheme = "file://";
  if (line.compare(0, kScheme.size(), kScheme) == 0) {
    std::string rest = line.substr(kScheme.size());
    std::size_t slash = rest.find('/');
    if (slash == std::string::npos) return false;
    std::string host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return false;
    *path = PercentDecoded(rest.substr(slash));
    return !path->empty();
  }
  // A plain path is taken literally, without percent decoding, and must be absolute.
  if (line[0] != '/') return false;
  *path = line;
  return true;
}

}  // namespace

bool DeliverDroppedFiles(HWND handle, const std::vector<std::string>& names, POINT point) {
  // The climb ends at a top-level window and does not follow that window's parent field.
  Window* window = FindWindowObject(handle);
  while (window != nullptr && (window->exStyle & WS_EX_ACCEPTFILES) == 0)
    window = IsTopLevel(*window) ? nullptr : FindWindowObject(window->parent);
  if (window == nullptr || names.empty()) return false;
  HDROP drop = reinterpret_cast<HDROP>(nextDrop);
  nextDrop += 4;
  Drops()[reinterpret_cast<std::uintptr_t>(drop)] = std::make_unique<Drop>(Drop{names, point});
  // The result is true although nothing has been posted yet: the drop is in the table and waits in
  // Held().
  if (window->style & WS_DISABLED) {
    Held().push_back({window->handle, drop});
    return true;
  }
  return PostMessageA(window->handle, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0) != FALSE;
}

void DeliverHeldDrops(HWND handle) {
  // The queue is emptied before the loop so that entries which must go on waiting can be pushed
  // back, in their old order, without changing the vector being walked.
  std::vector<HeldDrop> held = std::move(Held());
  Held().clear();
  for (const HeldDrop& entry : held) {
    Window* window = FindWindowObject(entry.window);
    if (window == nullptr) {
      Drops().erase(reinterpret_cast<std::uintptr_t>(entry.drop));
    } else if (entry.window == handle && (window->style & WS_DISABLED) == 0) {
      PostMessageA(handle, WM_DROPFILES, reinterpret_cast<WPARAM>(entry.drop), 0);
    } else {
      Held().push_back(entry);
    }
  }
}

int LiveDrops() { return static_cast<int>(Drops().size()); }

void ResetDrops() {
  Drops().clear();
  Held().clear();
}

std::vector<std::string> PathsFromUriList(const std::string& list) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  // At the last line end is the list's size, so start becomes size + 1 and the loop stops. An
  // empty list gives one empty line, which PathOfLine refuses.
  while (start <= list.size()) {
    std::size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    std::string path;
    if (PathOfLine(list.substr(start, end - start), &path)) paths.push_back(path);
    start = end + 1;
  }
  return paths;
}

}  // namespace platform::detail

using namespace platform::detail;

UINT DragQueryFileA(HDROP handle, UINT index, LPSTR out, UINT outSize) {
  Drop* drop = FindDrop(handle);
  if (drop == nullptr) return 0;
  if (index == kCountQuery) return static_cast<UINT>(drop->names.size());
  if (index >= drop->names.size()) return 0;
  const std::string& name = drop->names[index];
  // A null buffer asks for the length, which does not count the closing zero.
  if (out == nullptr) return static_cast<UINT>(name.size());
  if (outSize == 0) return 0;
  // A name too long for the buffer is cut and still ended by a zero: "/a/bc" into 4 bytes gives
  // "/a/" and returns 3.
  std::size_t kept = std::min<std::size_t>(name.size(), outSize - 1);
  std::memcpy(out, name.data(), kept);
  out[kept] = '\0';
  return static_cast<UINT>(kept);
}

BOOL DragQueryPoint(HDROP handle, POINT* point) {
  Drop* drop = FindDrop(handle);
  if (drop == nullptr || point == nullptr) return FALSE;
  *point = drop->point;
  return TRUE;
}

void DragFinish(HDROP handle) { Drops().erase(reinterpret_cast<std::uintptr_t>(handle)); }

void DragAcceptFiles(HWND handle, BOOL accept) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  if (accept)
    window->exStyle |= WS_EX_ACCEPTFILES;
  else
    window->exStyle &= ~WS_EX_ACCEPTFILES;
}
