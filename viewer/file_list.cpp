// The file list.
//
//   entries              adding at the tail, walking, freeing
//   names                pictures, list files, patterns and directories
//   list files: reading  one name per line
//   list files: writing  replaced only once every line is written
//   clearing             emptying after asking; the File List dialog's rows
#include "viewer/file_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/kernel.h"
#include "platform/output_file.h"
#include "platform/user.h"
#include "resio/file_io.h"
#include "resio/letter_case.h"
#include "resio/load_picture.h"
#include "viewer/alerts.h"
#include "viewer/identifiers.h"
#include "viewer/show.h"
#include "viewer/state.h"

// --- entries

namespace {

// Entries come from the platform's general heap, one block each.
FileEntry* NewEntry() { return static_cast<FileEntry*>(LocalAlloc(LPTR, sizeof(FileEntry))); }
void FreeEntry(FileEntry* entry) { LocalFree(entry); }

// A node is an entry unless it is one of the header's two sentinels.
FileEntry* EntryOrNull(ListNode* node, bool forward) {
  bool sentinel = forward ? node->Succ == nullptr : node->Pred == nullptr;
  return sentinel ? nullptr : AsEntry(node);
}

}  // namespace

int AddEntry(HWND owner, const char* name) {
  if (std::strlen(name) > static_cast<std::size_t>(kMaxEntryNameLength)) {
    ShowError(owner, kNameTooLong);
    return 0;
  }
  FileEntry* entry = NewEntry();
  if (entry == nullptr) {
    ShowError(nullptr, kOutOfMemory);
    return 0;
  }
  std::strcpy(entry->Name, name);
  AddTail(&State.FileList, &entry->Node);
  UpdateMenus(owner);
  return 1;
}

FileEntry* EntryAt(int index) {
  if (index < 0) return nullptr;
  FileEntry* entry = FirstEntry();
  while (entry != nullptr && index-- > 0) entry = NextEntry(entry);
  return entry;
}

FileEntry* FirstEntry() { return EntryOrNull(State.FileList.Head, true); }
FileEntry* LastEntry() { return EntryOrNull(State.FileList.TailPred, false); }
FileEntry* NextEntry(FileEntry* entry) { return EntryOrNull(entry->Node.Succ, true); }
FileEntry* PreviousEntry(FileEntry* entry) { return EntryOrNull(entry->Node.Pred, false); }
bool FileListEmpty() { return IsEmpty(&State.FileList); }

void DeleteEntry(FileEntry* entry) {
  if (entry == State.CurrentEntry) State.CurrentEntry = NextEntry(entry);
  if (entry == State.ShownEntry) State.ShownEntry = nullptr;
  Remove(&entry->Node);
  FreeEntry(entry);
}

void FreeAllEntries() {
  while (ListNode* node = RemHead(&State.FileList)) FreeEntry(AsEntry(node));
  State.CurrentEntry = nullptr;
  State.ShownEntry = nullptr;
}

// --- names

namespace {

constexpr std::size_t kTextProbeSize = 64 * 1024;

// The starts of the picture kinds the probes know, looser than the probes
// themselves, so a picture of a variant the readers refuse is still known.
bool StartsWithPictureSignature(const unsigned char* head, std::size_t size) {
  auto starts = [&](const char* signature, std::size_t length) {
    return size >= length && std::memcmp(head, signature, length) == 0;
  };
  bool pcx = size >= 3 && head[0] == 10 && head[1] <= 5 && head[2] == 1;
  return starts("BM", 2) || starts("FORM", 4) || starts("II*\0", 4) || starts("MM\0*", 4) || pcx;
}

// A list file is text: a file holding a NUL byte in its first block, or
// starting as a picture does, is never read as one. A file that cannot be
// read is left to the list reading, which says so.
bool IsPictureNotText(const char* name) {
  std::FILE* file = OpenRegularFile(name, "rb");
  if (file == nullptr) return false;
  static unsigned char block[kTextProbeSize];
  std::size_t size = std::fread(block, 1, sizeof block, file);
  std::fclose(file);
  return StartsWithPictureSignature(block, size) || std::memchr(block, 0, size) != nullptr;
}

// A picture, or a file that is no text (a picture the readers may refuse),
// is one entry; any other file is read as a list file.
int AddFile(HWND owner, const char* name) {
  if (ProbePicture(name) || IsPictureNotText(name)) return AddEntry(owner, name);
  return ReadListFile(owner, name);
}

bool IsDirectory(const char* name) {
  struct stat info {};
  return stat(name, &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsHidden(const std::string& name) { return !name.empty() && name[0] == '.'; }

std::string JoinDirectory(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// The names in a directory, hidden ones left out, in the order of the
// pattern DIR/* (by name, without regard to case).
std::vector<std::string> SortedNames(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(JoinDirectory(directory, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!IsHidden(found.cFileName)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

// The pictures of a directory (and, when asked, of every directory below it,
// each in its place by name) become entries; other files are left out. A
// directory already visited through a link is not entered again.
int AddDirectory(HWND owner, const std::string& directory, bool recursive, std::set<std::string>* visited) {
  std::error_code error;
  std::string identity = std::filesystem::canonical(directory, error).string();
  if (error || !visited->insert(identity).second) return 1;
  for (const std::string& name : SortedNames(directory)) {
    std::string full = JoinDirectory(directory, name);
    if (IsDirectory(full.c_str())) {
      if (recursive && !AddDirectory(owner, full, recursive, visited)) return 0;
    } else if (ProbePicture(full.c_str()) && !AddEntry(owner, full.c_str())) {
      return 0;
    }
  }
  return 1;
}

// Directories are not skipped: a match that is not a picture is read as a
// list file, and a directory stops the enumeration there.
int AddMatches(HWND owner, const char* pattern) {
  const char* slash = std::strrchr(pattern, '/');
  // The directory part, like any name, is matched without regard to case.
  std::string prefix = MatchLetterCase(std::string(pattern, slash != nullptr ? slash + 1 - pattern : 0));
  std::string matchedPattern = prefix + (slash != nullptr ? slash + 1 : pattern);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(matchedPattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int result = 0;
  do {
    std::string full = prefix + found.cFileName;
    if (full.size() >= static_cast<std::size_t>(kWorkNameSize)) {
      ShowError(owner, kNameTooLong);
      result = 0;
      break;
    }
    result = AddFile(owner, full.c_str());
  } while (result != 0 && FindNextFileA(search, &found));
  FindClose(search);
  return result;
}

}  // namespace

bool HasWildcards(const char* name) { return std::strpbrk(name, "*?") != nullptr; }

int AddName(HWND owner, const char* name) {
  if (HasWildcards(name)) return AddMatches(owner, name);
  // A name written in another letter case than the file's is the file, as
  // on the platform the names come from.
  std::string matched = MatchLetterCase(name);
  if (IsDirectory(matched.c_str())) {
    std::set<std::string> visited;
    return AddDirectory(owner, matched, State.AddsRecursively, &visited);
  }
  return AddFile(owner, matched.c_str());
}

// --- list files: reading

namespace {

constexpr int kLineLimit = 259;  // characters of one read; a longer line is split

constexpr const char* kTrailingSpace = " \t\n\r\v\f";

void TrimTrailingSpace(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && std::strchr(kTrailingSpace, text[length - 1]) != nullptr) text[--length] = '\0';
}

// Only a regular file holds lines to read: a directory holds none, and a
// FIFO or a device would never answer.
std::FILE* OpenListFile(const char* name) {
  std::string matched = MatchLetterCase(name);
  return OpenRegularFile(matched.c_str(), "r");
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
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    ShowError(owner, kCannotOpenScript);
    return 0;
  }
  return 1;
}

// --- list files: writing

namespace {

bool WriteEntries(std::FILE* file) {
  for (FileEntry* entry = FirstEntry(); entry != nullptr; entry = NextEntry(entry)) {
    std::fprintf(file, "%s\n", entry->Name);
    if (std::ferror(file)) return false;
  }
  return std::fflush(file) == 0;
}

// Reading strips trailing white space and ends a name at a line feed.
bool ReadsBack(const char* name) {
  const std::size_t length = std::strlen(name);
  if (length > 0 && std::strchr(kTrailingSpace, name[length - 1]) != nullptr) return false;
  return std::strchr(name, '\n') == nullptr;
}

// The name as a message can show it on one line.
std::string Visible(const char* name) {
  std::string text = "'";
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c == '\n') text += "\\n";
    else if (*c == '\r') text += "\\r";
    else if (*c == '\t') text += "\\t";
    else if (*c == '\v') text += "\\v";
    else if (*c == '\f') text += "\\f";
    else text.push_back(*c);
  }
  text.push_back('\'');
  return text;
}

}  // namespace

std::string NamesThatDoNotReadBack() {
  std::string names;
  int count = 0;
  for (FileEntry* entry = FirstEntry(); entry != nullptr; entry = NextEntry(entry)) {
    if (ReadsBack(entry->Name)) continue;
    if (++count > kUnsavableNamesShown) continue;
    names.push_back('\n');
    names.append(Visible(entry->Name));
  }
  if (count > kUnsavableNamesShown) {
    names.append("\n(and ");
    names.append(std::to_string(count - kUnsavableNamesShown));
    names.append(" more)");
  }
  return names;
}

ListWriteResult WriteListFile(const char* path) {
  if (!NamesThatDoNotReadBack().empty()) return ListWriteResult::UnsavableNames;
  platform::OutputFile output;
  if (!output.Open(path)) return ListWriteResult::CannotCreate;
  // The stream gets a descriptor of its own; the output keeps its own to put
  // the file in place.
  const int descriptor = dup(output.Descriptor());
  std::FILE* file = descriptor >= 0 ? fdopen(descriptor, "w") : nullptr;
  if (file == nullptr) {
    if (descriptor >= 0) close(descriptor);
    return ListWriteResult::CannotCreate;
  }
  errno = 0;
  if (!WriteEntries(file)) output.Fail(errno);
  if (std::fclose(file) != 0) output.Fail(errno);
  return output.Commit() ? ListWriteResult::Written : ListWriteResult::WriteFailed;
}

// --- clearing and the File List dialog

int ClearList(HWND window) {
  if (!FileListEmpty() && !AskYes(window, kClearQuestion)) return 0;
  FreeAllEntries();
  return 1;
}

void FillFileListBox(HWND dialog) {
  SendDlgItemMessageA(dialog, kFileListBox, LB_RESETCONTENT, 0, 0);
  for (FileEntry* entry = FirstEntry(); entry != nullptr; entry = NextEntry(entry))
    SendDlgItemMessageA(dialog, kFileListBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->Name));
  EnableWindow(GetDlgItem(dialog, kDeleteButton), !FileListEmpty());
}

void DeleteSelectedEntry(HWND dialog) {
  LRESULT row = SendDlgItemMessageA(dialog, kFileListBox, LB_GETCURSEL, 0, 0);
  if (row < 0) return;
  FileEntry* entry = EntryAt(static_cast<int>(row));
  if (entry == nullptr) return;
  DeleteEntry(entry);
  FillFileListBox(dialog);
}
