/*
 * Carries out the commands that start with a file dialog. Each one stops or skips its work on
 * Cancel, then remembers the chosen directory before it touches the file, so a failed read or
 * write does not lose it. Open replaces the current picture directly, Add splits the selection
 * into full names for AddName, and Save turns the writer's result into a message.
 */
#include "viewer/show/file_commands.h"

#include <cstring>
#include <string>

#include "platform/user.h"
#include "viewer/alerts.h"
#include "viewer/file_list/add_name.h"
#include "viewer/file_list/file_entry.h"
#include "viewer/file_list/list_file.h"
#include "viewer/identifiers.h"
#include "viewer/main_window/window_fit.h"
#include "viewer/settings.h"
#include "viewer/show/file_dialogs.h"
#include "viewer/show/load_entry.h"
#include "viewer/show/wait_cursor.h"
#include "viewer/state.h"

namespace {

std::string JoinPath(const std::string& directory, const char* name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace

int OpenFileCommand(HWND window) {
  char name[kDialogNameSize];
  int result = 0;
  if (ChooseFileToOpen(window, name, sizeof name)) {
    StoreDirectorySetting(kImagesKey, name, sizeof name);
    WaitCursor wait;
    if (!ReplaceCurrentPicture(name)) {
      // The message box should appear with the normal cursor, not the wait cursor.
      wait.Restore();
      ShowError(window, kCannotLoadFile);
      return 0;
    }
    SetWindowTextA(window, name);
    result = 1;
  }
  CheckWindowFit(window);
  PostMessageA(window, ShowPictureMessage, 0, 0);
  return result;
}

int AddSelection(HWND window, const char* selection, std::size_t size) {
  std::size_t first = strnlen(selection, size);
  // A single name has only a zero or the buffer's end behind its first zero, and it is already
  // complete.
  if (first + 1 >= size || selection[first + 1] == '\0') return AddName(window, selection);
  std::string directory(selection, first);
  int result = 0;
  for (std::size_t at = first + 1; at < size && selection[at] != '\0';) {
    std::size_t length = strnlen(selection + at, size - at);
    std::string full = JoinPath(directory, std::string(selection + at, length).c_str());
    // The ending zero must fit as well, hence >= and not >.
    if (full.size() >= static_cast<std::size_t>(kWorkNameSize)) {
      ShowError(window, kNameTooLong);
      return 0;
    }
    result = AddName(window, full.c_str());
    // A failure ends the whole selection; the names after it are not tried.
    if (result == 0) break;
    at += length + 1;
  }
  return result;
}

int AddFileCommand(HWND window) {
  char names[kDialogNameSize];
  if (!ChooseFilesToAdd(window, names, sizeof names)) return 0;
  StoreDirectorySetting(kImagesKey, names, sizeof names);
  WaitCursor wait;
  return AddSelection(window, names, sizeof names);
}

int SaveListFile(HWND window) {
  char name[kSaveNameSize];
  if (!ChooseListFileToSave(window, name, sizeof name)) return 0;
  StoreDirectorySetting(kFileListsKey, name, sizeof name);
  switch (WriteListFile(name)) {
    case ListWriteResult::Written:
      return 1;
    case ListWriteResult::CannotCreate:
      ShowError(window, kCannotOpenForWriting);
      return 0;
    case ListWriteResult::WriteFailed:
      break;
  }
  ShowError(window, kFileWriteError);
  return 0;
}
