/*
 * Runs the open, add and save dialogs through one function driven by a constant description of
 * each. The starting directory is read from the settings, but storing the new one is left to the
 * caller. Open and Add share the global FilterIndex, while Save neither reads nor changes it.
 */
#include "viewer/show/file_dialogs.h"

#include <cstring>

#include "platform/comdlg.h"
#include "viewer/settings.h"
#include "viewer/state.h"

namespace {

// FilterIndex is a position in this list, counted from 1, so reordering the pairs changes what a
// kept index selects.
constexpr char kPictureFilters[] =
    "Bitmap image files\0*.BMP;*.DIB;*.RLE\0"
    "Other image files\0*.PCX;*.GIF;*.TGA;*.IFF\0"
    "File lists\0*.LST\0"
    "All files\0*.*\0";
constexpr char kListFilters[] =
    "File lists\0*.LST\0"
    "All files\0*.*\0";

struct DialogKind {
  const char* title;
  const char* filters;
  const char* settingKey;
  DWORD flags;
  bool sharesFilterIndex;
};

constexpr DialogKind kOpenDialog = {"Open File", kPictureFilters, kImagesKey, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                                    true};
constexpr DialogKind kAddDialog = {"Add File", kPictureFilters, kImagesKey,
                                   OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, true};
constexpr DialogKind kSaveDialog = {"Save File List", kListFilters, kFileListsKey,
                                    OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, false};

bool RunFileDialog(const DialogKind& kind, HWND window, char* name, std::size_t size) {
  // Callers tell one name from several by the byte after the first zero, so nothing old may remain
  // in the buffer.
  std::memset(name, 0, size);
  char initialDirectory[kSettingSize];
  ReadDirectorySetting(kind.settingKey, initialDirectory);

  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window;
  dialog.hInstance = ProgramInstance;
  dialog.lpstrFilter = kind.filters;
  dialog.nFilterIndex = kind.sharesFilterIndex ? static_cast<DWORD>(FilterIndex) : 1;
  dialog.lpstrFile = name;
  dialog.nMaxFile = static_cast<DWORD>(size);
  dialog.lpstrInitialDir = initialDirectory;
  dialog.lpstrTitle = kind.title;
  dialog.Flags = kind.flags;
  // The overwrite flag, set only for Save, selects the save dialog.
  bool chosen = kind.flags & OFN_OVERWRITEPROMPT ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
  // Taken over only after OK, so Cancel changes nothing.
  if (chosen && kind.sharesFilterIndex) FilterIndex = static_cast<int>(dialog.nFilterIndex);
  return chosen;
}

}  // namespace

bool ChooseFileToOpen(HWND window, char* name, std::size_t size) { return RunFileDialog(kOpenDialog, window, name, size); }
bool ChooseFilesToAdd(HWND window, char* names, std::size_t size) { return RunFileDialog(kAddDialog, window, names, size); }
bool ChooseListFileToSave(HWND window, char* name, std::size_t size) {
  return RunFileDialog(kSaveDialog, window, name, size);
}
