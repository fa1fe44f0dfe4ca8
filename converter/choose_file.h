// The file chooser behind the dialog's two Find buttons.
#pragma once

#include <string>

#include "platform/user.h"

namespace converter {

enum FileChoiceKind {
  kChooseExisting = 1,  // open: the file must exist
  kChooseSave = 2,      // save as: the directory must exist, replacing is confirmed
  kChooseAny = 3,       // open without checking that the file exists
};

// Opens in *directory with *name as the initial choice. When a file is
// chosen, *name becomes its full path and *directory its directory. Nonzero
// when a file was chosen, 0 when the user cancelled.
BOOL ChooseFile(HWND owner, std::string* directory, std::string* name, const char* title, int kind);

}  // namespace converter
