// The three file dialogs of the viewer: Open File, Add File and Save File List.
#pragma once

#include <cstddef>

#include "platform/types.h"

constexpr std::size_t kDialogNameSize = 4096;  // Open File and Add File
constexpr std::size_t kSaveNameSize = 260;      // Save File List

// Each runs its dialog owned by the window, starting in the directory
// remembered under its key, into the cleared buffer; true for OK. The Open
// and Add dialogs take FilterIndex and give the chosen filter back to it.
bool ChooseFileToOpen(HWND window, char* name, std::size_t size);
bool ChooseFilesToAdd(HWND window, char* names, std::size_t size);
bool ChooseListFileToSave(HWND window, char* name, std::size_t size);
