// A list file of any bytes is read into the file list, saved and read back:
// the save either gives back exactly the entries read, or refuses names that
// would not read back, and nothing is left beside the saved file.
#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "viewer/file_list.h"
#include "viewer/state.h"

namespace {

std::string dir, source, saved;

std::vector<std::string> Entries() {
  std::vector<std::string> names;
  for (FileEntry* entry = FirstEntry(); entry != nullptr; entry = NextEntry(entry)) names.emplace_back(entry->Name);
  return names;
}

int FilesInDir() {
  int count = 0;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) count += e->d_name[0] != '.' || (e->d_name[1] != '\0' && e->d_name[1] != '.');
    closedir(d);
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Saves are synced; a memory file system keeps that cheap.
  dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm/list-fuzz-XXXXXX" : "/tmp/list-fuzz-XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) std::abort();
  source = dir + "/source.lst";
  saved = dir + "/saved.lst";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetProgramState();
  FreeAllEntries();
  platform::testing::ClearMessageBoxes();
  std::ofstream(source, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
  ReadListFile(nullptr, source.c_str());
  const std::vector<std::string> read = Entries();

  const ListWriteResult result = WriteListFile(saved.c_str());
  if (result == ListWriteResult::UnsavableNames) {
    if (NamesThatDoNotReadBack().empty()) std::abort();
  } else {
    if (result != ListWriteResult::Written) std::abort();
    FreeAllEntries();
    if (ReadListFile(nullptr, saved.c_str()) != 1 || Entries() != read) std::abort();
  }
  if (FilesInDir() != 2) std::abort();  // the source and the saved list, no temporary
  unlink(saved.c_str());
  FreeAllEntries();
  platform::testing::ClearMessageBoxes();
  return 0;
}
