#include "resio/path_lookup.h"

#include <sys/stat.h>

#include <cstring>
#include <new>
#include <set>
#include <string_view>
#include <utility>

#include "exec/memory.h"
#include "platform/kernel.h"
#include "resio/file_io.h"
#include "resio/letter_case.h"

namespace {

// Directories searched so far in this lookup, by device and inode: a tree
// of links that reaches one directory along many paths (or loops back up)
// costs each directory one listing, not one per path.
class SearchedDirectories {
 public:
  // False when the directory was searched already or cannot be told apart.
  bool FirstVisit(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    try {
      return seen_.emplace(info.st_dev, info.st_ino).second;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  void Forget() { seen_.clear(); }

 private:
  std::set<std::pair<dev_t, ino_t>> seen_;
};

SearchedDirectories searched;
int lookupNesting = 0;

// Clears the record of searched directories when the outermost lookup
// starts and ends.
class LookupScope {
 public:
  LookupScope() {
    if (lookupNesting++ == 0) searched.Forget();
  }
  ~LookupScope() {
    if (--lookupNesting == 0) searched.Forget();
  }
  LookupScope(const LookupScope&) = delete;
  LookupScope& operator=(const LookupScope&) = delete;
};

// Joins with a slash; false when the result would not fit the search's
// buffers.
bool Join(std::string* out, std::string_view directory, std::string_view name) {
  if (directory.size() + 1 + name.size() >= static_cast<std::size_t>(kSearchTextSize)) return false;
  std::string joined;
  joined.reserve(directory.size() + 1 + name.size());
  joined.append(directory).append(1, '/').append(name);
  *out = std::move(joined);
  return true;
}

bool IsDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool EntryExists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// Opens a file of the directory found for the base name: 0 when the search
// stops there (opened or not).
int TakeFile(FileSearch* search, std::string path) {
  search->FoundPath = std::move(path);
  search->File = OpenNamedFile(search->FoundPath.c_str(), search->Mode);
  return 0;
}

// Asks the directory for the base name itself: 0 found (or found and not
// openable), -1 a directory of that name, 1 nothing of that name. The name
// as written wins over its case variants.
int LookInDirectory(FileSearch* search, WIN32_FIND_DATAA* entry) {
  std::string exact;
  if (!Join(&exact, search->FoundPath, search->BaseName)) return 1;
  if (EntryExists(exact)) return IsDirectory(exact) ? -1 : TakeFile(search, std::move(exact));
  HANDLE listing = FindFirstFileA(exact.c_str(), entry);
  if (listing == INVALID_HANDLE_VALUE) return 1;
  int result = -1;
  if ((entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    // The entry's own name, not the pattern: the match ignored letter case.
    std::string found;
    result = Join(&found, search->FoundPath, entry->cFileName) ? TakeFile(search, std::move(found)) : 1;
  }
  FindClose(listing);
  return result;
}

int SearchTree(FileSearch* search);

int SearchSubdirectories(FileSearch* search, WIN32_FIND_DATAA* entry) {
  std::string pattern;
  if (!Join(&pattern, search->FoundPath, "*.*")) return -1;
  HANDLE listing = FindFirstFileA(pattern.c_str(), entry);
  if (listing == INVALID_HANDLE_VALUE) return -1;
  int result = -1;
  do {
    if ((entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || IsDotEntry(entry->cFileName)) continue;
    FileSearch below = *search;
    if (!Join(&below.FoundPath, search->FoundPath, entry->cFileName)) continue;
    if (SearchTree(&below) == 0) {
      *search = std::move(below);
      result = 0;
      break;
    }
  } while (FindNextFileA(listing, entry));
  FindClose(listing);
  return result;
}

int SearchTree(FileSearch* search) {
  if (!searched.FirstVisit(search->FoundPath)) return -1;
  auto* entry = static_cast<WIN32_FIND_DATAA*>(MemAlloc(sizeof(WIN32_FIND_DATAA), 0));
  if (entry == nullptr) return 0;
  int result = LookInDirectory(search, entry);
  if (result == 1) result = SearchSubdirectories(search, entry);
  MemFree(entry, sizeof(WIN32_FIND_DATAA));
  return result;
}

// A list element with slashes for backslashes, its letter case matched to
// the directories that exist; false when it does not fit.
bool CopyDirectory(std::string* out, std::string_view element) {
  if (element.size() >= static_cast<std::size_t>(kSearchTextSize)) return false;
  std::string directory(element);
  for (char& c : directory)
    if (c == '\\') c = '/';
  *out = MatchLetterCase(directory);
  return true;
}

// The name opened as it stands, or else with its letter case matched.
std::FILE* OpenAsNamed(FileSearch* search, const char* name) {
  search->File = OpenNamedFile(name, search->Mode);
  if (search->File != nullptr) {
    search->FoundPath = name;
    return search->File;
  }
  std::string matched = MatchLetterCase(name);
  if (matched == name) return nullptr;
  search->File = OpenNamedFile(matched.c_str(), search->Mode);
  if (search->File != nullptr) search->FoundPath = std::move(matched);
  return search->File;
}

}  // namespace

std::FILE* OpenNamedFile(const char* path, const char* mode) { return OpenRegularFile(path, mode); }

int SearchDirectory(FileSearch* search) {
  LookupScope scope;
  return SearchTree(search);
}

std::FILE* OpenAlongPaths(const char* list, char* name, const char* mode, FileSearch* search) {
  LookupScope scope;
  for (char* c = name; *c != '\0'; ++c)
    if (*c == '\\') *c = '/';
  search->File = nullptr;
  if (std::strlen(mode) >= static_cast<std::size_t>(kSearchModeSize)) return nullptr;
  std::strcpy(search->Mode, mode);
  if (OpenAsNamed(search, name) != nullptr) return search->File;

  std::string_view whole(name);
  std::size_t cut = whole.rfind('/');
  if (cut == std::string_view::npos) cut = whole.rfind(':');
  std::string_view base = cut == std::string_view::npos ? whole : whole.substr(cut + 1);
  if (base.empty() || base.size() >= static_cast<std::size_t>(kSearchTextSize)) return nullptr;
  std::memcpy(search->BaseName, base.data(), base.size());
  search->BaseName[base.size()] = '\0';

  // Empty elements are passed over: on this system an empty directory would
  // mean the root of the whole file system.
  std::string_view rest = list != nullptr ? list : "";
  while (!rest.empty()) {
    std::size_t end = rest.find(';');
    std::string_view element = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (element.empty() || !CopyDirectory(&search->FoundPath, element)) continue;
    if (SearchTree(search) == 0) return search->File;
  }
  return nullptr;
}
