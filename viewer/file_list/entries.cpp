/*
 * Keeps the file names in a doubly linked list, in the order they were added. AddEntry allocates
 * each entry, and DeleteEntry or FreeAllEntries frees it; the walking functions lend out pointers
 * that end with the entry. CurrentEntry points into the same list, so both freeing functions
 * adjust it.
 */
#include "viewer/file_list/entries.h"

#include <cstring>

#include "platform/kernel.h"
#include "viewer/alerts.h"
#include "viewer/show/menus.h"
#include "viewer/state.h"

namespace {

// Entries come from the platform's general heap, one block each.
FileEntry* NewEntry() { return static_cast<FileEntry*>(LocalAlloc(LPTR, sizeof(FileEntry))); }
void FreeEntry(FileEntry* entry) { LocalFree(entry); }

// A node is an entry unless it is one of the header's two sentinels.
FileEntry* EntryOrNull(ListNode* node, bool forward) {
  // The tail sentinel has no successor and the head sentinel no predecessor, so the direction of
  // the walk decides which link to test.
  bool sentinel = forward ? node->Succ == nullptr : node->Pred == nullptr;
  return sentinel ? nullptr : AsEntry(node);
}

}  // namespace

int AddEntry(HWND owner, const char* name) {
  // Checked before the copy, since strcpy knows no bounds: 255 characters and the terminator just
  // fill the name field.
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
  AddTail(&FileList, &entry->Node);
  UpdateMenus(owner);
  return 1;
}

FileEntry* EntryAt(int index) {
  if (index < 0) return nullptr;
  FileEntry* entry = FirstEntry();
  while (entry != nullptr && index-- > 0) entry = NextEntry(entry);
  return entry;
}

FileEntry* FirstEntry() { return EntryOrNull(FileList.Head, true); }
FileEntry* LastEntry() { return EntryOrNull(FileList.TailPred, false); }
FileEntry* NextEntry(FileEntry* entry) { return EntryOrNull(entry->Node.Succ, true); }
FileEntry* PreviousEntry(FileEntry* entry) { return EntryOrNull(entry->Node.Pred, false); }
bool FileListEmpty() { return IsEmpty(&FileList); }

void DeleteEntry(FileEntry* entry) {
  // Must come before Remove and FreeEntry, while the entry's link to its successor can still be
  // read.
  if (entry == CurrentEntry) CurrentEntry = NextEntry(entry);
  Remove(&entry->Node);
  FreeEntry(entry);
}

void FreeAllEntries() {
  while (ListNode* node = RemHead(&FileList)) FreeEntry(AsEntry(node));
  CurrentEntry = nullptr;
}
