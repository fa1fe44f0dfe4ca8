#include "resio/path_lookup.h"

#include <sys/stat.h>

#include <cstring>
#include <string_view>

#include "exec/memory.h"
#include "platform/kernel.h"

namespace {

// Directories being searched, from the list element down to the current one,
// so that a link back up the tree is not walked again and again.
struct DirectoryId {
  dev_t device;
  ino_t inode;
};
constexpr int kMaxDepth = kSearchTextSize / 2 + 1;  // every level adds at least "/x"
DirectoryId openDirectories[kMaxDepth];
int openDepth = 0;

bool EnterDirectory(const char* path) {
  struct stat info {};
  if (stat(path, &info) != 0 || openDepth == kMaxDepth) return false;
  for (int i = 0; i < openDepth; ++i)
    if (openDirectories[i].device == info.st_dev && openDirectories[i].inode == info.st_ino) return false;
  openDirectories[openDepth++] = DirectoryId{info.st_dev, info.st_ino};
  return true;
}

void LeaveDirectory() { --openDepth; }

// Joins into a buffer of the search record's size; false when it would not fit.
bool Join(char* out, std::string_view directory, std::string_view name) {
  if (directory.size() + 1 + name.size() >= static_cast<std::size_t>(kSearchTextSize)) return false;
  std::memmove(out, directory.data(), directory.size());
  out[directory.size()] = '/';
  std::memcpy(out + directory.size() + 1, name.data(), name.size());
  out[directory.size() + 1 + name.size()] = '\0';
  return true;
}

bool IsDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// Asks the directory for the base name itself: 0 found (or found and not
// openable), -1 a directory of that name, 1 nothing of that name.
int LookInDirectory(FileSearch* search, WIN32_FIND_DATAA* entry) {
  char pattern[kSearchTextSize];
  if (!Join(pattern, search->FoundPath, search->BaseName)) return 1;
  HANDLE listing = FindFirstFileA(pattern, entry);
  if (listing == INVALID_HANDLE_VALUE) return 1;
  int result = -1;
  if ((entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    // The entry's own name, not the pattern: the match ignored letter case.
    char found[kSearchTextSize];
    result = 1;
    if (Join(found, search->FoundPath, entry->cFileName)) {
      std::memcpy(search->FoundPath, found, sizeof found);
      search->File = OpenNamedFile(search->FoundPath, search->Mode);
      result = 0;
    }
  }
  FindClose(listing);
  return result;
}

int SearchSubdirectories(FileSearch* search, WIN32_FIND_DATAA* entry) {
  char pattern[kSearchTextSize];
  if (!Join(pattern, search->FoundPath, "*.*")) return -1;
  HANDLE listing = FindFirstFileA(pattern, entry);
  if (listing == INVALID_HANDLE_VALUE) return -1;
  int result = -1;
  do {
    if ((entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || IsDotEntry(entry->cFileName)) continue;
    FileSearch below = *search;
    if (!Join(below.FoundPath, search->FoundPath, entry->cFileName)) continue;
    if (SearchDirectory(&below) == 0) {
      *search = below;
      result = 0;
      break;
    }
  } while (FindNextFileA(listing, entry));
  FindClose(listing);
  return result;
}

// Copies a list element with slashes for backslashes; false when it does not fit.
bool CopyDirectory(char* out, std::string_view element) {
  if (element.size() >= static_cast<std::size_t>(kSearchTextSize)) return false;
  for (std::size_t i = 0; i < element.size(); ++i) out[i] = element[i] == '\\' ? '/' : element[i];
  out[element.size()] = '\0';
  return true;
}

}  // namespace

std::FILE* OpenNamedFile(const char* path, const char* mode) {
  std::FILE* file = std::fopen(path, mode);
  if (file == nullptr) return nullptr;
  struct stat info {};
  if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

int SearchDirectory(FileSearch* search) {
  auto* entry = static_cast<WIN32_FIND_DATAA*>(MemAlloc(sizeof(WIN32_FIND_DATAA), 0));
  if (entry == nullptr) return 0;
  int result = -1;
  if (EnterDirectory(search->FoundPath)) {
    result = LookInDirectory(search, entry);
    if (result == 1) result = SearchSubdirectories(search, entry);
    LeaveDirectory();
  }
  MemFree(entry, sizeof(WIN32_FIND_DATAA));
  return result;
}

std::FILE* OpenAlongPaths(const char* list, char* name, const char* mode, FileSearch* search) {
  for (char* c = name; *c != '\0'; ++c)
    if (*c == '\\') *c = '/';
  std::size_t nameLength = std::strlen(name);
  if (nameLength >= static_cast<std::size_t>(kSearchTextSize) ||
      std::strlen(mode) >= static_cast<std::size_t>(kSearchModeSize))
    return nullptr;

  search->File = OpenNamedFile(name, mode);
  if (search->File != nullptr) {
    std::memcpy(search->FoundPath, name, nameLength + 1);
    return search->File;
  }

  std::string_view whole(name, nameLength);
  std::size_t cut = whole.rfind('/');
  if (cut == std::string_view::npos) cut = whole.rfind(':');
  std::string_view base = cut == std::string_view::npos ? whole : whole.substr(cut + 1);
  if (base.empty()) return nullptr;
  std::memcpy(search->BaseName, base.data(), base.size());
  search->BaseName[base.size()] = '\0';
  std::strcpy(search->Mode, mode);

  // Empty elements are passed over: on this system an empty directory would
  // mean the root of the whole file system.
  std::string_view rest = list != nullptr ? list : "";
  while (!rest.empty()) {
    std::size_t end = rest.find(';');
    std::string_view element = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (element.empty() || !CopyDirectory(search->FoundPath, element)) continue;
    if (SearchDirectory(search) == 0) return search->File;
  }
  return nullptr;
}
