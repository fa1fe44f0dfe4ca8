// Emptying the list after asking, and the File List dialog's rows.
#pragma once

#include "platform/types.h"

// Asks first when the list is not empty; any answer but Yes keeps it (0).
// Otherwise frees every entry, CurrentEntry becomes null, and the result is 1.
int ClearList(HWND window);

// Refills list box 301 of the dialog from the list (no row selected) and
// enables Delete (302) only when the list is not empty.
void FillFileListBox(HWND dialog);
// Removes the entry of the selected row, if a row is selected, and refills.
void DeleteSelectedEntry(HWND dialog);
