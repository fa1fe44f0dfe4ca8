#include "converter/choose_file.h"

#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "platform/comdlg.h"
#include "platform/kernel.h"

namespace converter {
namespace {

constexpr const char* kDefaultFilter = "All files|*.*|Textures|*.bmp;*.tga;*.iff|Zsc files|*.zsc|";
constexpr DWORD kFilterSize = 256;
constexpr DWORD kTitleSize = 256;
// Room for the longest path the platform hands back.
constexpr DWORD kFileSize = 4096;

struct KindDialog {
  int kind;
  DWORD flags;
  BOOL (*run)(OPENFILENAMEA*);
};

constexpr DWORD kMustExist = OFN_FILEMUSTEXIST | OFN_SHOWHELP | OFN_NOCHANGEDIR;

constexpr KindDialog kKindDialogs[] = {
    {kChooseSave, OFN_PATHMUSTEXIST | OFN_SHOWHELP | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT, GetSaveFileNameA},
    {kChooseAny, OFN_SHOWHELP | OFN_NOCHANGEDIR, GetOpenFileNameA},
    {kChooseExisting, kMustExist, GetOpenFileNameA},
};
// Any other kind opens an existing file.
constexpr KindDialog kOtherKind = {0, kMustExist, GetOpenFileNameA};

const KindDialog& DialogFor(int kind) {
  for (const KindDialog& dialog : kKindDialogs)
    if (dialog.kind == kind) return dialog;
  return kOtherKind;
}

// The filter from orvo.ini as pairs of description and patterns, each ended
// by a zero, the list ended by a second zero. The buffer has a zero more than
// the read may fill, so the list is ended even when the text has no final bar.
void ReadFilter(char (&filter)[kFilterSize + 1]) {
  std::memset(filter, 0, sizeof filter);
  GetPrivateProfileStringA("FileSettings", "Filter", kDefaultFilter, filter, kFilterSize, "orvo.ini");
  for (char* c = filter; *c != '\0'; ++c)
    if (*c == '|') *c = '\0';
}

// Where the dialog opens. The text is a directory after a choice, but may be
// a file's path (from the command line or typed): then its directory.
std::string InitialDirectory(const std::string& text) {
  struct stat info;
  if (text.empty() || (::stat(text.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) return text;
  const std::size_t slash = text.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? "/" : text.substr(0, slash);
}

}  // namespace

BOOL ChooseFile(HWND owner, std::string* directory, std::string* name, const char* title, int kind) {
  char filter[kFilterSize + 1];
  ReadFilter(filter);
  std::vector<char> file(kFileSize, '\0');
  name->copy(file.data(), kFileSize - 1);
  char fileTitle[kTitleSize] = {};

  const std::string initialDirectory = InitialDirectory(*directory);
  const KindDialog& dialog = DialogFor(kind);
  OPENFILENAMEA request{};
  request.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  request.hwndOwner = owner != nullptr ? owner : GetActiveWindow();
  request.lpstrFilter = filter;
  request.nFilterIndex = 1;
  request.lpstrFile = file.data();
  request.nMaxFile = kFileSize;
  request.lpstrFileTitle = fileTitle;
  request.nMaxFileTitle = kTitleSize;
  request.lpstrInitialDir = initialDirectory.c_str();
  // No title of its own: the platform's ("Open", "Save As").
  request.lpstrTitle = title != nullptr && *title != '\0' ? title : nullptr;
  request.Flags = dialog.flags;
  const BOOL chosen = dialog.run(&request);
  if (!chosen) return chosen;

  const std::string path = file.data();
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) *directory = slash == 0 ? "/" : path.substr(0, slash);
  *name = path;
  return chosen;
}

}  // namespace converter
