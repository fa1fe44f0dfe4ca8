// The file list: its entries, the names and list files that fill it, saving
// it, and the rows of the File List dialog.
//
//   FileEntry      one name of the list
//   entries        adding at the tail, walking, finding by position, freeing
//   names          a picture becomes an entry, another file is read as a list
//                  file, a name with wildcards adds each of its matches, a
//                  directory adds its pictures
//   list files     reading (one name per line) and writing
//   clearing       emptying after asking; the dialog's rows and Delete
#pragma once

#include <string>

#include "exec/lists.h"
#include "platform/types.h"

constexpr int kEntryNameSize = 256;                      // the name field, terminator included
constexpr int kMaxEntryNameLength = kEntryNameSize - 1;  // longer names are refused, never cut
constexpr int kWorkNameSize = 260;                       // buffers for full and dropped names

// A list node followed directly by the name.
struct FileEntry {
  ListNode Node;  // Type, Pri and Name of the node are not used
  char Name[kEntryNameSize];
};

inline FileEntry* AsEntry(ListNode* node) { return reinterpret_cast<FileEntry*>(node); }

// --- entries
// Appends a copy of the name and updates the owner's menus. A name longer than
// an entry holds is refused with a message; no memory shows "Out of memory".
// 1 on success, 0 when nothing was added.
int AddEntry(HWND owner, const char* name);

// The entry at the zero-based position from the head; null past the end.
FileEntry* EntryAt(int index);

FileEntry* FirstEntry();
FileEntry* LastEntry();
FileEntry* NextEntry(FileEntry* entry);      // null after the last
FileEntry* PreviousEntry(FileEntry* entry);  // null before the first
bool FileListEmpty();

// Takes the entry out of the list and frees it. CurrentEntry moves on to the
// entry after it (or to none) when it pointed there.
void DeleteEntry(FileEntry* entry);
// Frees every entry from the head on; CurrentEntry becomes null.
void FreeAllEntries();

// --- names
// 1 when the name (or, for a pattern, the last match handled) was added.
// A pattern without matches gives 0 without a message. A file that is not
// text (it holds a NUL byte or starts as a picture does) is one entry, never
// a list. A directory adds the pictures in it sorted by name (and those of
// the directories below it while AddsRecursively is set); it gives 1 even
// when it holds none.
int AddName(HWND owner, const char* name);
bool HasWildcards(const char* name);

// --- list files
// Appends one entry per line, trailing white space removed, empty lines
// included. A line longer than 259 characters is split into pieces. 0 when the
// file cannot be read (a message says so) or an entry could not be added.
int ReadListFile(HWND owner, const char* name);

enum class ListWriteResult { Written, CannotCreate, WriteFailed, UnsavableNames };
// Writes every entry, first to last, each followed by a line end, through the
// platform's output file: the file is replaced only once every line is
// written, so a failed write leaves the previous file as it was. Nothing is
// written when a name would not read back as itself (UnsavableNames).
ListWriteResult WriteListFile(const char* path);
// The names that would not read back from a list file (they end in white
// space or hold a line feed), each on a line of its own and shown with
// escapes; empty when there are none.
std::string NamesThatDoNotReadBack();
inline constexpr int kUnsavableNamesShown = 5;

// --- clearing and the File List dialog
// Asks first when the list is not empty; any answer but Yes keeps it (0).
// Otherwise frees every entry, CurrentEntry becomes null, and the result is 1.
int ClearList(HWND window);

// Refills list box 301 of the dialog from the list (no row selected) and
// enables Delete (302) only when the list is not empty.
void FillFileListBox(HWND dialog);
// Removes the entry of the selected row, if a row is selected, and refills.
void DeleteSelectedEntry(HWND dialog);
