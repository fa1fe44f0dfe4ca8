// Finding a picture by its base name along a ';'-separated list of
// directories, depth first through their subdirectories.
#pragma once

#include <cstdio>
#include <string>

constexpr int kSearchTextSize = 256;
constexpr int kSearchModeSize = 12;

struct FileSearch {
  // The directory searched; at the end the file opened. A name opened as it
  // stands may be of any length; paths the search builds fit kSearchTextSize.
  std::string FoundPath;
  char BaseName[kSearchTextSize];
  char Mode[kSearchModeSize];
  std::FILE* File;
};

// Opens the name as it stands, else the first file of its base name along
// the list. Every component of a name, list element or entry is matched
// without regard to case when it does not exist as written. Backslashes in
// the name become slashes in the caller's text; the list may use either.
// Only regular files are opened. A directory already searched is not
// searched again in the same lookup, however many links lead to it. Null
// when nothing is opened.
std::FILE* OpenAlongPaths(const char* list, char* name, const char* mode, FileSearch* search);

// Opens a regular file as named, without waiting on a device or a pipe
// that has no writer. Null for anything else; errno tells why.
std::FILE* OpenNamedFile(const char* path, const char* mode);

// Searches the directory in FoundPath and below it: 0 = stop (found, or the
// search cannot go on; File says which), -1 = not in this tree.
int SearchDirectory(FileSearch* search);
