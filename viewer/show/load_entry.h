// Reading pictures into CurrentPicture.
#pragma once

#include "platform/types.h"

// Replaces CurrentPicture with the picture of CurrentEntry; the window title
// becomes the entry's name. On failure shows "Cannot load file", leaves
// CurrentPicture null and returns 0.
int LoadCurrentEntry(HWND window);

// Frees CurrentPicture and reads the named file into it (null on failure).
// The name may be changed in place as the reader dispatch does.
bool ReplaceCurrentPicture(char* name);
