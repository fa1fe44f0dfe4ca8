// One name of the file list: a list node followed directly by the name.
#pragma once

#include "exec/lists.h"

constexpr int kEntryNameSize = 256;                    // the name field, terminator included
constexpr int kMaxEntryNameLength = kEntryNameSize - 1;  // longer names are refused, never cut
constexpr int kWorkNameSize = 260;                     // buffers for full and dropped names

struct FileEntry {
  ListNode Node;  // Type, Pri and Name of the node are not used
  char Name[kEntryNameSize];
};

inline FileEntry* AsEntry(ListNode* node) { return reinterpret_cast<FileEntry*>(node); }
