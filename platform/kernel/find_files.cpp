// Directory listing: a pattern is a directory followed by a name pattern with
// '*' and '?'. Matching ignores case, and the listing is sorted without regard
// to case, so results are the same on every file system.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "platform/kernel/ascii_case.h"

namespace {

using platform::detail::CompareIgnoringCase;
using platform::detail::WildcardMatch;

struct Entry {
  std::string name;
  bool directory;
  std::uint64_t size;
  std::int64_t modified;
};

struct Search {
  std::vector<Entry> entries;
  std::size_t next;
};

// "*.*" matches every name, and "name.*" also matches "name", as the
// platform's short-name heritage made them do.
bool NameMatches(const std::string& pattern, const std::string& name) {
  if (WildcardMatch(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
    return WildcardMatch(std::string_view(pattern).substr(0, pattern.size() - 2), name);
  return false;
}

void Fill(const Entry& entry, WIN32_FIND_DATAA* found) {
  std::memset(found, 0, sizeof *found);
  found->dwFileAttributes = entry.directory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  found->nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
  found->nFileSizeLow = static_cast<DWORD>(entry.size);
  // Seconds since 1601 in 100 ns steps, as the platform counts file times.
  std::uint64_t ticks = static_cast<std::uint64_t>(entry.modified + 11644473600LL) * 10000000ULL;
  found->ftLastWriteTime = FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  std::memcpy(found->cFileName, entry.name.c_str(), entry.name.size() + 1);
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* found) {
  if (pattern == nullptr || found == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string full = pattern;
  std::size_t slash = full.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : full.substr(0, slash));
  std::string namePattern = slash == std::string::npos ? full : full.substr(slash + 1);
  if (namePattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }

  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto* search = new Search{{}, 0};
  while (dirent* item = readdir(listing)) {
    std::string name = item->d_name;
    if (name.size() >= static_cast<std::size_t>(MAX_PATH) || !NameMatches(namePattern, name)) continue;
    struct stat info {};
    std::string path = dir == "/" ? "/" + name : dir + "/" + name;
    bool known = stat(path.c_str(), &info) == 0;
    search->entries.push_back(Entry{name, known && S_ISDIR(info.st_mode),
                                    known ? static_cast<std::uint64_t>(info.st_size) : 0,
                                    known ? static_cast<std::int64_t>(info.st_mtime) : 0});
  }
  closedir(listing);

  if (search->entries.empty()) {
    delete search;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::sort(search->entries.begin(), search->entries.end(), [](const Entry& a, const Entry& b) {
    int folded = CompareIgnoringCase(a.name, b.name);
    return folded != 0 ? folded < 0 : a.name < b.name;
  });
  Fill(search->entries[search->next++], found);
  return search;
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* found) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || found == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto* search = static_cast<Search*>(handle);
  if (search->next >= search->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  Fill(search->entries[search->next++], found);
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete static_cast<Search*>(handle);
  return TRUE;
}
