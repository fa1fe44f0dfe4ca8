/*
 * Saves the file list by writing a temporary file in the target's directory and renaming it over
 * the target. WriteListFile settles the target first, then creates, fills and closes the temporary
 * file, and renames last. Once that file exists, each failure on the way removes it again.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "viewer/file_list/entries.h"
#include "viewer/file_list/list_file.h"

namespace {

// A symbolic link stays a link: the file it points to is the one replaced.
std::string ReplacedPath(const char* path) {
  struct stat info {};
  char resolved[PATH_MAX];
  if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode) && realpath(path, resolved) != nullptr) return resolved;
  return path;
}

// The result is usable as a directory in each case: a.lst gives ".", /a.lst gives "/", and
// lists/a.lst gives "lists".
std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A new, empty file beside the target, with the target's permissions when it
// exists (else the usual ones for a new file).
int CreateTemporary(const std::string& target, std::string* tempPath) {
  struct stat old {};
  bool replacing = stat(target.c_str(), &old) == 0;
  // Staying in the target's directory matters because rename cannot move a file to another file
  // system.
  std::string base = DirectoryOf(target) + "/.vistrel-list-" + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tempPath = base + std::to_string(attempt);
    // O_EXCL refuses a name already in use instead of opening that file; the next number is then
    // tried, up to 99. Another error ends the attempts.
    int fd = open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // The mode given to open is narrowed by the umask; fchmod is not, so the old permissions
      // carry over exactly.
      if (replacing) fchmod(fd, old.st_mode & 07777);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  return -1;
}

bool WriteEntries(std::FILE* file) {
  for (FileEntry* entry = FirstEntry(); entry != nullptr; entry = NextEntry(entry)) {
    std::fprintf(file, "%s\n", entry->Name);
    if (std::ferror(file)) return false;
  }
  // The order counts: fflush hands the stream's buffer to the system, and only then can fsync
  // bring it to the disk, all before the rename.
  return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

}  // namespace

ListWriteResult WriteListFile(const char* path) {
  std::string target = ReplacedPath(path);
  struct stat info {};
  if (stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return ListWriteResult::CannotCreate;

  std::string temp;
  int fd = CreateTemporary(target, &temp);
  if (fd < 0) return ListWriteResult::CannotCreate;
  // From here the stream owns the descriptor and fclose closes it; only when fdopen fails must it
  // be closed directly.
  std::FILE* file = fdopen(fd, "w");
  if (file == nullptr) {
    close(fd);
    unlink(temp.c_str());
    return ListWriteResult::CannotCreate;
  }
  bool written = WriteEntries(file);
  // fclose stands first so that the stream is closed even after a failed write.
  written = std::fclose(file) == 0 && written;
  if (!written || std::rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return ListWriteResult::WriteFailed;
  }
  return ListWriteResult::Written;
}
