// List files: plain text, one file name per line.
#pragma once

#include "platform/types.h"

// Appends one entry per line, trailing white space removed, empty lines
// included. A line longer than 259 characters is split into pieces. 0 when the
// file cannot be read (a message says so) or an entry could not be added.
int ReadListFile(HWND owner, const char* name);

enum class ListWriteResult { Written, CannotCreate, WriteFailed };
// Writes every entry, first to last, each followed by a line end. The file
// is replaced only once every line is written: a temporary file beside it is
// renamed over it, so a failed write leaves the previous file as it was.
ListWriteResult WriteListFile(const char* path);
