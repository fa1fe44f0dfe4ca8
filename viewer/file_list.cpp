// The file list.
//
//   entries              adding at the tail, walking, freeing
//   names                pictures, list files and patterns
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
#include <string>

#include "platform/kernel.h"
#include "platform/output_file.h"
#include "platform/user.h"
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
  Remove(&entry->Node);
  FreeEntry(entry);
}

void FreeAllEntries() {
  while (ListNode* node = RemHead(&State.FileList)) FreeEntry(AsEntry(node));
  State.CurrentEntry = nullptr;
}

// --- names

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

// --- list files: reading

namespace {

constexpr int kLineLimit = 259;  // characters of one read; a longer line is split

constexpr const char* kTrailingSpace = " \t\n\r\v\f";

void TrimTrailingSpace(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && std::strchr(kTrailingSpace, text[length - 1]) != nullptr) text[--length] = '\0';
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
