// Writing a person's file without losing what was there: every program that
// saves (converted scripts, exported pictures, list files, settings) writes
// through this.
//
// A regular file is written into an unnamed temporary in its directory and
// put in place only at Commit, so a failure or a killed program leaves the old
// file as it was and no temporary behind. Where the file system has no unnamed
// temporaries, a named one is used and removed on every signal that would end
// the program. A replaced file keeps its permission bits (and its group where
// allowed); a symbolic link is written through, never replaced; a file with
// other hard links is written in place once the new text is complete. What is
// not a regular file (a device, a pipe, /dev/stdout) is written directly. An
// existing file that may not be written is refused, as opening it would be.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace platform {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Abandon(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False, with Error() set and nothing touched, when the output cannot or
  // may not be written. newMode gives the permission bits of a file made new
  // (the umask applies).
  bool Open(const char* path, mode_t newMode = 0666);
  bool IsOpen() const { return fd_ >= 0; }
  // Where the text goes until Commit; -1 when not open.
  int Descriptor() const { return fd_; }
  // Writes every byte; false (Error() set) when any was lost. Later writes
  // are dropped and Commit fails.
  bool Write(const void* data, std::size_t size);
  // Records a failure of writes made through Descriptor() by the caller.
  void Fail(int error);
  // Puts the text in place. False with Error() set when anything was lost;
  // the old file then stays as it was.
  bool Commit();
  // Drops what was written; the old file stays.
  void Abandon();

  // The errno value of the first failure, 0 when none.
  int Error() const { return error_; }
  // The output is not a regular file and is written as it goes.
  bool WritesDirectly() const { return mode_ == Mode::Direct; }

 private:
  enum class Mode { Closed, Direct, Unnamed, Named, InPlace };
  bool OpenDirect(const std::string& path);
  bool OpenTemporary(mode_t mode, bool replacing, uid_t owner, gid_t group);
  bool LinkUnnamed();
  bool CopyIntoPlace();
  void Close();

  Mode mode_ = Mode::Closed;
  int fd_ = -1;
  int targetFd_ = -1;   // the file itself, for InPlace
  int directory_ = -1;  // the target's directory
  std::string target_;  // the file to put in place, links followed
  std::string name_;    // target's name inside directory_
  std::string temporary_;  // the named temporary's name inside directory_
  int cleanupSlot_ = -1;
  bool replacing_ = false;
  int error_ = 0;
};

}  // namespace platform
