// The commands that run a file dialog: Open, Add and Save.
#pragma once

#include <cstddef>

#include "platform/types.h"

// Open (1001): reads the chosen picture into CurrentPicture without touching
// the list or the show. After a success, and after Cancel, the window is
// fitted and the picture drawn again. 0 on Cancel or a failed read.
int OpenFileCommand(HWND window);
// Add (2001): adds every selected name in order, stopping at the first that
// fails. 0 on Cancel, else the result of the last name handled.
int AddFileCommand(HWND window);
// Save (2004): writes the list to the chosen file. 0 on Cancel or failure.
int SaveListFile(HWND window);

// The names of an Add File selection (directory, zero, names each ended by a
// zero, final zero; or one full name) handed to AddName one by one.
int AddSelection(HWND window, const char* selection, std::size_t size);
