/*
 * Finds the HTML page for a program's help file and has the backend show it. WinHelpA passes the
 * requested name to FindHelpPage, which searches from the directory of the running executable.
 * ShowHelp is called even when no page was found, with an empty page beside the requested name,
 * and WinHelpA then returns FALSE.
 */
#include "platform/core/help.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/ui.h"
#include "platform/user.h"

namespace platform::detail {
namespace {

bool IsFile(const std::string& path) {
  struct stat info{};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Cuts at either kind of slash, so "help/app.hlp" gives "app". A name whose only dot comes first,
// such as ".hlp", is kept whole.
std::string Stem(const std::string& name) {
  std::string base = name.substr(name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
  std::size_t dot = base.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

}  // namespace

std::string ProgramDirectory() {
  char path[4096];
  // readlink adds no closing zero, so one byte is held back for it.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  path[length] = '\0';
  std::string full = path;
  std::size_t slash = full.find_last_of('/');
  return slash == std::string::npos ? "." : full.substr(0, slash);
}

std::string FindHelpPageFrom(const std::string& programDirectory, const std::string& requested) {
  if (requested.empty()) return {};
  std::string stem = Stem(requested);
  // The parent of "/opt/app/bin" is "/opt/app", which leads to "/opt/app/share".
  std::string prefix = std::filesystem::path(programDirectory).parent_path().string();
  const std::string directories[] = {programDirectory, prefix + "/share/" + stem + "/help"};
  for (const std::string& directory : directories) {
    for (const char* extension : {".html", ".htm"}) {
      std::string candidate = directory + "/" + stem + extension;
      if (IsFile(candidate)) return candidate;
    }
  }
  return IsFile(requested) ? requested : std::string{};
}

std::string FindHelpPage(const std::string& requested) { return FindHelpPageFrom(ProgramDirectory(), requested); }

}  // namespace platform::detail

BOOL WinHelpA(HWND window, LPCSTR helpFile, UINT command, UINT_PTR) {
  using namespace platform::detail;
  if (command == HELP_QUIT) {
    CurrentUi().CloseHelp();
    return TRUE;
  }
  std::string requested = helpFile != nullptr ? helpFile : "";
  std::string page = FindHelpPage(requested);
  CurrentUi().ShowHelp(window, page, requested);
  return page.empty() ? FALSE : TRUE;
}
