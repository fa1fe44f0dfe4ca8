// Finding a picture by its base name along a ';'-separated list of
// directories, depth first through their subdirectories.
#pragma once

#include <cstdio>

constexpr int kSearchTextSize = 256;
constexpr int kSearchModeSize = 12;

struct FileSearch {
  char FoundPath[kSearchTextSize];  // the directory searched; at the end the file opened
  char BaseName[kSearchTextSize];
  char Mode[kSearchModeSize];
  std::FILE* File;
};

// Opens the name as it stands, else the first file of its base name (matched
// without regard to case) along the list. Backslashes in the name become
// slashes in the caller's text; the list may use either. Names that do not
// fit the search record are refused, never cut. Null when nothing is opened.
std::FILE* OpenAlongPaths(const char* list, char* name, const char* mode, FileSearch* search);

// Opens a file as named; a directory does not open, as on the platform the
// names come from.
std::FILE* OpenNamedFile(const char* path, const char* mode);

// Searches the directory in FoundPath and below it: 0 = stop (found, or the
// search cannot go on; File says which), -1 = not in this tree.
int SearchDirectory(FileSearch* search);
