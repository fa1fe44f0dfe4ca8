// The directories the file dialogs remember, in "vistrel.ini", section "Paths".
#pragma once

#include <cstddef>
#include <string>

constexpr const char* kImagesKey = "Images";        // last picture or list chosen with Open or Add
constexpr const char* kFileListsKey = "FileLists";  // last list file saved
constexpr int kSettingSize = 256;

// The directory part of what a file dialog returned: for a multiple selection
// (directory, zero, names each ended by a zero) the directory itself;
// otherwise the text before the last '/' ("/" for a name in the root); a name
// without any '/' is kept whole. size bounds the buffer.
std::string DirectoryOfChoice(const char* chosen, std::size_t size);

void StoreDirectorySetting(const char* key, const char* chosen, std::size_t size);
// The remembered directory, "" when there is none; out holds kSettingSize bytes.
void ReadDirectorySetting(const char* key, char* out);
