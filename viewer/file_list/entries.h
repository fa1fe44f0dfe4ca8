// The file list itself: adding at the tail, walking, finding by position and
// freeing entries. Names are kept exactly as given.
#pragma once

#include "platform/types.h"
#include "viewer/file_list/file_entry.h"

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
