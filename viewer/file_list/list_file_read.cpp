/*
 * Reads a list file line by line and passes each trimmed line to AddEntry. The first refused line
 * ends the reading, and the entries added before it stay in the list.
 */
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "viewer/alerts.h"
#include "viewer/file_list/entries.h"
#include "viewer/file_list/list_file.h"

namespace {

constexpr int kLineLimit = 259;  // characters of one read; a longer line is split

// Works back from the end, so the line feed kept by fgets goes too, as does the carriage return
// before it. A line of blanks becomes an empty string.
void TrimTrailingSpace(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && std::strchr(" \t\n\r\v\f", text[length - 1]) != nullptr) text[--length] = '\0';
}

// A directory opens like a file here but holds no lines to read.
std::FILE* OpenListFile(const char* name) {
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) return nullptr;
  struct stat info {};
  if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

}  // namespace

int ReadListFile(HWND owner, const char* name) {
  std::FILE* file = OpenListFile(name);
  if (file == nullptr) {
    ShowError(owner, kCannotOpenScript);
    return 0;
  }
  char line[kLineLimit + 1];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    TrimTrailingSpace(line);
    if (!AddEntry(owner, line)) {
      std::fclose(file);
      return 0;
    }
  }
  // fgets returns null at the end of the file and on an error alike; the stream must be asked
  // which it was before it is closed.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    ShowError(owner, kCannotOpenScript);
    return 0;
  }
  return 1;
}
