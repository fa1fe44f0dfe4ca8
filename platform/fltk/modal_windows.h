// The desktop's message boxes, file choosers and help window.
#pragma once

#include <string>

#include "platform/core/backend_seam.h"

namespace platform::detail::fltk {

int RunDesktopMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style);
FileDialogResult RunDesktopFileDialog(const FileDialogRequest& request);
void ShowDesktopHelp(HWND owner, const std::string& path, const std::string& requested);
void CloseDesktopHelp();
// The directory a file chooser opens in, as an absolute path: the one asked
// for, else the directory of the name given, else the current directory.
std::string StartDirectory(const FileDialogRequest& request);
// Patterns such as "*.BMP;*.DIB" as an FLTK filter pattern ("{*.BMP,*.DIB}").
std::string FltkPattern(const std::string& patterns);

}  // namespace platform::detail::fltk
