// GetOpenFileNameA and GetSaveFileNameA: the request is read from the
// OPENFILENAMEA, the backend asks the user, and the choice is checked the way
// the flags ask (file or path must exist, overwrite confirmed) before it is
// written back in the platform's format.
#include "platform/core/file_dialogs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/comdlg.h"
#include "platform/core/modal_owner.h"
#include "platform/core/ui.h"
#include "platform/kernel/ascii_case.h"

namespace platform::detail {
namespace {

constexpr std::size_t kLongestFilter = 32768;
constexpr std::size_t kLongestText = 4096;
constexpr int kMostAttempts = 64;

// Belongs to the latest Run, which clears it first. After a cancel it is still 0, which lets the
// program tell a cancel from an error.
DWORD lastError = 0;
std::string directoryBefore;

// Reads at most the given number of bytes, so a buffer without a closing zero is not overrun. Null
// gives an empty string.
std::string Bounded(const char* text, std::size_t most) {
  if (text == nullptr) return {};
  std::size_t length = strnlen(text, most);
  return std::string(text, length);
}

// The filter is a row of zero-ended strings in pairs, closed by an empty one: "Bitmaps", "*.bmp",
// "All", "*.*", "" give two pairs.
std::vector<std::pair<std::string, std::string>> ParseFilters(const char* filter) {
  std::vector<std::pair<std::string, std::string>> filters;
  if (filter == nullptr) return filters;
  std::size_t used = 0;
  while (used < kLongestFilter && filter[used] != '\0') {
    std::string description = Bounded(filter + used, kLongestFilter - used);
    used += description.size() + 1;
    // A description without patterns ends the list and is left out.
    if (used >= kLongestFilter || filter[used] == '\0') break;
    std::string patterns = Bounded(filter + used, kLongestFilter - used);
    used += patterns.size() + 1;
    filters.emplace_back(description, patterns);
  }
  return filters;
}

bool Exists(const std::string& path, bool directory) {
  struct stat info{};
  if (stat(path.c_str(), &info) != 0) return false;
  // Whatever is not a directory counts as a file, devices and pipes included.
  return directory ? S_ISDIR(info.st_mode) : !S_ISDIR(info.st_mode);
}

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".", so the result can always be passed
// to stat or chdir.
std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Checks the choice; on a fault tells the user and returns false so the
// dialog is shown again.
bool Acceptable(const FileDialogRequest& request, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if ((request.flags & OFN_FILEMUSTEXIST) && !request.save && !Exists(path, false)) {
      MessageBoxA(request.owner, (path + "\nFile not found.\nCheck the file name and try again.").c_str(),
                  request.title.c_str(), MB_OK | MB_ICONWARNING);
      return false;
    }
    // OFN_FILEMUSTEXIST also demands the directory. For a save this is all the flag does, since
    // the check above skips saves.
    if ((request.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !Exists(DirectoryOf(path), true)) {
      MessageBoxA(request.owner, (path + "\nPath does not exist.\nCheck the path and try again.").c_str(),
                  request.title.c_str(), MB_OK | MB_ICONWARNING);
      return false;
    }
  }
  // Looking at the first path is enough because Run cuts a save down to one. The list must not be
  // empty.
  if (request.save && (request.flags & OFN_OVERWRITEPROMPT) && Exists(paths.front(), false)) {
    int answer = MessageBoxA(request.owner, (paths.front() + " already exists.\nDo you want to replace it?").c_str(),
                             request.title.c_str(), MB_YESNO | MB_ICONWARNING);
    if (answer != IDYES) return false;
  }
  return true;
}

// The text the program gets back: one full name, or the directory and the
// names, each ended by a zero, and a final zero.
std::string ResultText(const std::vector<std::string>& paths, DWORD flags, WORD* fileOffset, WORD* extension) {
  if (paths.size() == 1) {
    const std::string& path = paths.front();
    std::size_t slash = path.find_last_of('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The dot counts only inside the name. "/a/pic.bmp" gives a name offset of 3 and an extension
    // offset of 7; "/a.d/pic" has no extension, so the offset is 8, that of the closing zero.
    std::size_t dot = path.find_last_of('.');
    *fileOffset = static_cast<WORD>(std::min<std::size_t>(nameStart, 0xFFFF));
    *extension = static_cast<WORD>(std::min<std::size_t>(
        dot != std::string::npos && dot >= nameStart ? dot + 1 : path.size(), 0xFFFF));
    std::string text = path;
    text.push_back('\0');
    // A program that allows several files walks the names up to an empty one, so a single name
    // needs the second zero too.
    if (flags & OFN_ALLOWMULTISELECT) text.push_back('\0');
    return text;
  }
  // "/a/x" and "/a/y" become "/a", "x", "y" and an empty string, each ended by a zero; the file
  // offset is 3, where "x" begins.
  std::string directory = DirectoryOf(paths.front());
  std::string text = directory;
  text.push_back('\0');
  *fileOffset = static_cast<WORD>(std::min<std::size_t>(text.size(), 0xFFFF));
  *extension = 0;
  for (const std::string& path : paths) {
    text += NameOf(path);
    text.push_back('\0');
  }
  text.push_back('\0');
  return text;
}

// The returned text has room for one directory, so paths outside the directory of the first one
// kept are dropped, as are empty ones.
std::vector<std::string> SameDirectory(const std::vector<std::string>& paths) {
  std::vector<std::string> kept;
  for (const std::string& path : paths)
    if (!path.empty() && (kept.empty() || DirectoryOf(path) == DirectoryOf(kept.front()))) kept.push_back(path);
  return kept;
}

// Checks the structure, asks the backend until a choice passes Acceptable or the user cancels,
// then writes the result back. Nothing in the structure changes before a choice is accepted, so a
// cancel leaves the program's buffers as they were.
BOOL Run(OPENFILENAMEA* dialog, bool save) {
  lastError = 0;
  // The shorter, older structure lacks only trailing members, and none of those is used below.
  if (dialog == nullptr ||
      (dialog->lStructSize != OPENFILENAME_SIZE_VERSION_400A && dialog->lStructSize != sizeof(OPENFILENAMEA))) {
    lastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (dialog->lpstrFile == nullptr || dialog->nMaxFile == 0) {
    lastError = CDERR_INITIALIZATION;
    return FALSE;
  }
  FileDialogRequest request;
  request.save = save;
  request.owner = dialog->hwndOwner;
  request.filters = ParseFilters(dialog->lpstrFilter);
  request.filterIndex = static_cast<int>(dialog->nFilterIndex);
  // Filters count from 1, and an index outside the list falls back to the first.
  if (request.filterIndex < 1 || request.filterIndex > static_cast<int>(request.filters.size())) request.filterIndex = 1;
  request.initialDir = Bounded(dialog->lpstrInitialDir, kLongestText);
  request.initialName = Bounded(dialog->lpstrFile, std::min<std::size_t>(dialog->nMaxFile, kLongestText));
  request.title = dialog->lpstrTitle != nullptr ? Bounded(dialog->lpstrTitle, kLongestText) : (save ? "Save As" : "Open");
  request.flags = dialog->Flags;

  FileDialogResult result;
  std::vector<std::string> paths;
  for (int attempt = 0;; ++attempt) {
    // A backend that keeps giving the same refused choice would hold the loop forever. Giving up
    // looks like a cancel: FALSE with lastError 0.
    if (attempt == kMostAttempts) return FALSE;
    {
      // The block ends the ModalOwner before the choice is checked, so Acceptable's message boxes
      // are not opened while it is alive.
      ModalOwner modal(request.owner);
      result = CurrentUi().RunFileDialog(request);
    }
    if (!result.chosen) return FALSE;
    paths = SameDirectory(result.paths);
    if (paths.empty()) return FALSE;
    // A save takes one name even when the flags allow several.
    if (!(request.flags & OFN_ALLOWMULTISELECT) || save) paths.resize(1);
    // "notes" with the default extension "txt" becomes "notes.txt", while "notes.old" stays. This
    // must come before Acceptable, so that the overwrite question is about the file that will
    // really be written.
    if (save && dialog->lpstrDefExt != nullptr && dialog->lpstrDefExt[0] != '\0' &&
        NameOf(paths.front()).find('.') == std::string::npos)
      paths.front().append(".").append(Bounded(dialog->lpstrDefExt, 16));
    if (Acceptable(request, paths)) break;
  }

  WORD fileOffset = 0;
  WORD extension = 0;
  std::string text = ResultText(paths, request.flags, &fileOffset, &extension);
  // The size includes the closing zeros, so "/a/b" for a single choice needs 5 bytes and an exact
  // fit passes.
  if (text.size() > dialog->nMaxFile) {
    lastError = FNERR_BUFFERTOOSMALL;
    if (dialog->nMaxFile >= 2) {
      // The program learns the size it needs from the first two bytes of its buffer, capped at
      // 0xFFFF. A one-byte buffer has no room for it and stays untouched.
      WORD needed = static_cast<WORD>(std::min<std::size_t>(text.size(), 0xFFFF));
      std::memcpy(dialog->lpstrFile, &needed, sizeof needed);
    }
    return FALSE;
  }
  std::memcpy(dialog->lpstrFile, text.data(), text.size());
  dialog->nFileOffset = fileOffset;
  dialog->nFileExtension = extension;
  if (dialog->lpstrFileTitle != nullptr && dialog->nMaxFileTitle > 0) {
    std::string name = NameOf(paths.front());
    // Unlike the full name, a title too long for its buffer is cut without an error.
    std::size_t kept = std::min<std::size_t>(name.size(), dialog->nMaxFileTitle - 1);
    std::memcpy(dialog->lpstrFileTitle, name.data(), kept);
    dialog->lpstrFileTitle[kept] = '\0';
  }
  if (result.filterIndex > 0 && result.filterIndex <= static_cast<int>(request.filters.size()))
    dialog->nFilterIndex = static_cast<DWORD>(result.filterIndex);
  dialog->Flags &= ~OFN_READONLY;
  if ((request.flags & OFN_NOCHANGEDIR) == 0) {
    // As on the platform, the chosen directory becomes the current one.
    if (directoryBefore.empty()) {
      // Only the first change is recorded, so a reset goes back to the directory from before any
      // dialog, not to one that an earlier dialog chose.
      char current[4096];
      if (getcwd(current, sizeof current) != nullptr) directoryBefore = current;
    }
    if (chdir(DirectoryOf(paths.front()).c_str()) != 0) {
      // The choice stands; only the current directory stays where it was.
    }
  }
  return TRUE;
}

}  // namespace

const std::string& DirectoryBeforeFileDialogs() { return directoryBefore; }

void ResetFileDialogs() {
  if (!directoryBefore.empty() && chdir(directoryBefore.c_str()) != 0) {
    // Nothing better to do than to stay.
  }
  directoryBefore.clear();
  lastError = 0;
}

bool MatchesFilterPatterns(const std::string& patterns, const std::string& name) {
  std::size_t start = 0;
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string pattern = patterns.substr(start, end - start);
    while (!pattern.empty() && pattern.front() == ' ') pattern.erase(pattern.begin());
    while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
    // "*.*" accepts every name, even one without a dot such as "README". An empty pattern, as
    // between two semicolons, matches nothing.
    if (pattern == "*.*" || (!pattern.empty() && WildcardMatch(pattern, name))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace platform::detail

BOOL GetOpenFileNameA(OPENFILENAMEA* dialog) { return platform::detail::Run(dialog, false); }
BOOL GetSaveFileNameA(OPENFILENAMEA* dialog) { return platform::detail::Run(dialog, true); }
DWORD CommDlgExtendedError() { return platform::detail::lastError; }
