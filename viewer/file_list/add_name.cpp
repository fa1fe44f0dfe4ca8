/*
 * Turns one name, or each match of a pattern, into entries of the file list. AddName sends names
 * with * or ? to AddMatches, which hands every match it accepts to AddPlainName; other names go
 * there directly. A result of 0 ends the enumeration, and entries added before it stay in the
 * list.
 */
#include "viewer/file_list/add_name.h"

#include <cstring>
#include <string>

#include "platform/kernel.h"
#include "resio/load_picture.h"
#include "viewer/alerts.h"
#include "viewer/file_list/entries.h"
#include "viewer/file_list/list_file.h"

namespace {

int AddPlainName(HWND owner, const char* name) {
  if (ProbePicture(name)) return AddEntry(owner, name);
  return ReadListFile(owner, name);
}

// Directories are not skipped: a match that is not a picture is read as a
// list file, and a directory stops the enumeration there.
int AddMatches(HWND owner, const char* pattern) {
  const char* slash = std::strrchr(pattern, '/');
  std::string prefix(pattern, slash != nullptr ? slash + 1 - pattern : 0);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int result = 0;
  do {
    std::string full = prefix + found.cFileName;
    if (full.size() >= static_cast<std::size_t>(kWorkNameSize)) {
      ShowError(owner, kNameTooLong);
      result = 0;
      break;
    }
    result = AddPlainName(owner, full.c_str());
  } while (result != 0 && FindNextFileA(search, &found));
  FindClose(search);
  return result;
}

}  // namespace

bool HasWildcards(const char* name) { return std::strpbrk(name, "*?") != nullptr; }

int AddName(HWND owner, const char* name) {
  if (HasWildcards(name)) return AddMatches(owner, name);
  return AddPlainName(owner, name);
}
