// Names into the file list: a picture becomes an entry, any other file is
// read as a list file, and a name with wildcards adds each of its matches.
#pragma once

#include "platform/types.h"

// 1 when the name (or, for a pattern, the last match handled) was added.
// A pattern without matches gives 0 without a message.
int AddName(HWND owner, const char* name);

bool HasWildcards(const char* name);
