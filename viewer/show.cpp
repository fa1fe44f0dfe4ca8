// The slide show and the commands that read a picture or run a file dialog.
//
//   the wait cursor  while a picture or a list is read
//   menus            the enabling table of the show's states
//   reading          a picture into CurrentPicture
//   the show         one step
//   stepping by hand  the keys' next, previous, first and last
//   file dialogs     Open File, Add File, Save File List
//   file commands    Open, Add, Save
//   settings         the remembered directories
#include "viewer/show.h"

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/comdlg.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resio/load_picture.h"
#include "resio/tga_origin.h"
#include "viewer/alerts.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/state.h"
#include "viewer/window.h"

// --- the wait cursor, for the time a picture or a list is read

namespace {

// Ties the cursor to a scope, so every return path gives it back. Copying is deleted because a
// second object would restore the same cursor again.
class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { Restore(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  // Gives the previous cursor back before a message box; later calls do nothing.
  void Restore() {
    // The destructor also runs after an explicit Restore; without the flag it would set the old
    // cursor a second time, over whatever was set since.
    if (active_) SetCursor(previous_);
    active_ = false;
  }

 private:
  HCURSOR previous_;
  bool active_ = true;
};

}  // namespace

// --- menus

namespace {

// The values index ItemRule::enabled, and kStateCount has to stay last because it is the array's
// size. A new state needs a new column in every row of kRules.
enum ShowState { kEmpty, kFilled, kRunning, kStateCount };

struct ItemRule {
  UINT item;
  UINT by;  // MF_BYCOMMAND or MF_BYPOSITION
  bool enabled[kStateCount];
};

// Popups have no command number and are therefore addressed by position. Continue is grey in all
// three columns, so each UpdateMenus call greys it; code that wants it enabled has to do that
// afterwards.
constexpr ItemRule kRules[] = {
    // item                by              empty  filled running
    {CmdAdd, MF_BYCOMMAND, {true, true, false}},
    {CmdList, MF_BYCOMMAND, {false, true, false}},
    {CmdClear, MF_BYCOMMAND, {false, true, false}},
    {CmdSave, MF_BYCOMMAND, {false, true, false}},
    {CmdRun, MF_BYCOMMAND, {false, true, false}},
    {CmdStop, MF_BYCOMMAND, {false, false, true}},
    {CmdContinue, MF_BYCOMMAND, {false, false, false}},
    {kFilePopup, MF_BYPOSITION, {true, true, false}},
    {kOptionsPopup, MF_BYPOSITION, {true, true, false}},
    {kHelpPopup, MF_BYPOSITION, {true, true, false}},
};

ShowState CurrentShowState() {
  // Running is tested first: a running show has its own column, whatever the list holds.
  if (State.Running) return kRunning;
  return FileListEmpty() ? kEmpty : kFilled;
}

}  // namespace

void UpdateMenus(HWND window) {
  if (window == nullptr) return;
  HMENU menu = GetMenu(window);
  if (menu == nullptr) return;
  ShowState state = CurrentShowState();
  for (const ItemRule& rule : kRules)
    EnableMenuItem(menu, rule.item, rule.by | (rule.enabled[state] ? MF_ENABLED : MF_GRAYED));
  // Changing an item's state does not repaint the bar, so the popups' new look would not show
  // without this.
  DrawMenuBar(window);
}

// --- reading

bool ReplaceCurrentPicture(char* name) {
  // The old picture goes before the new one is read, so the two are not held together, but a
  // failed read cannot bring the old one back.
  FreePicture(CurrentPicture);
  // Cleared at once, so that nothing reached during the read finds a pointer to the freed picture.
  CurrentPicture = nullptr;
  std::int32_t status = 0;
  // Only the null result decides about failure; status is filled for the call and not looked at.
  CurrentPicture = LoadPicture(name, &status);
  return CurrentPicture != nullptr;
}

int LoadCurrentEntry(HWND window) {
  // Set before the read, so an entry that fails still counts as the one shown, and a step by hand
  // goes on past it instead of trying it again.
  State.ShownEntry = State.CurrentEntry;
  WaitCursor wait;
  if (!ReplaceCurrentPicture(State.CurrentEntry->Name)) {
    wait.Restore();
    ShowCannotLoad(window, State.CurrentEntry->Name);
    return 0;
  }
  SetWindowTextA(window, State.CurrentEntry->Name);
  return 1;
}

// --- the show

namespace {

// Running off the end of the list completes a pass. With Repetitions 2 the first end makes
// PassCount 1 and wraps, the second makes it 2 and ends the show; -1 repeats without end. When the
// show ends, CurrentEntry stays null.
void MoveToNextEntry(HWND window) {
  State.CurrentEntry = State.Direction > 0 ? NextEntry(State.CurrentEntry) : PreviousEntry(State.CurrentEntry);
  if (State.CurrentEntry != nullptr) return;
  State.PassCount += 1;
  if (State.Repetitions == -1 || State.PassCount < State.Repetitions) {
    State.CurrentEntry = State.Direction > 0 ? FirstEntry() : LastEntry();
  } else {
    State.Running = 0;
    UpdateMenus(window);
  }
}

}  // namespace

int StepShow(HWND window) {
  if (State.CurrentEntry != nullptr) {
    LoadCurrentEntry(window);  // a failure only shows its message
    // The message box of a failed read runs its own loop, which may have
    // stopped the show or emptied the list meanwhile.
    if (State.Running && State.CurrentEntry != nullptr) MoveToNextEntry(window);
  }
  // Also done when there was no entry or the read failed. The window is fitted before the message
  // is posted, so the drawing that follows finds the final size.
  CheckWindowFit(window);
  PostMessageA(window, ShowPictureMessage, 0, 0);
  return 1;
}

// --- stepping by hand

namespace {

// Turns a step off either end into the opposite end. The result can still be null when the list is
// empty, which StepByHand checks.
FileEntry* OrWrapped(FileEntry* entry, bool forward) {
  if (entry != nullptr) return entry;
  return forward ? FirstEntry() : LastEntry();
}

FileEntry* EntryOfStep(HandStep step) {
  // Steps are measured from ShownEntry, because in a running show CurrentEntry is already one
  // entry ahead. With nothing shown yet, Next gives the first entry and Previous the last.
  FileEntry* shown = State.ShownEntry;
  switch (step) {
    case HandStep::Next:
      return OrWrapped(shown != nullptr ? NextEntry(shown) : nullptr, true);
    case HandStep::Previous:
      return OrWrapped(shown != nullptr ? PreviousEntry(shown) : nullptr, false);
    case HandStep::First:
      return FirstEntry();
    case HandStep::Last:
      return LastEntry();
  }
  return nullptr;
}

}  // namespace

void StepByHand(HWND window, HandStep step) {
  FileEntry* target = EntryOfStep(step);
  if (target == nullptr) return;
  // A tick left from the picture before would otherwise move the show on too soon.
  KillTimer(window, kShowTimer);
  State.CurrentEntry = target;
  StepShow(window);  // a running show moves on from there, counting passes
  // While the show runs, StepShow has already moved CurrentEntry. If it differs from target, the
  // show has just ended or the list was changed during a message box; target may then be gone and
  // must not be followed.
  if (State.Running || State.CurrentEntry != target) return;
  // A stopped or ended show continues after the picture shown.
  bool forward = State.Direction > 0;
  // StepShow left CurrentEntry on the picture shown, so it is moved on here. In a forward show of
  // three entries, a step to the third leaves the first as the next one; PassCount is not touched.
  State.CurrentEntry = OrWrapped(forward ? NextEntry(target) : PreviousEntry(target), forward);
}

// --- file dialogs

namespace {

// Pairs of label and patterns, each ended by a zero. The zero the compiler adds to the literal
// makes the double zero that ends the list, and the order of the pairs is what FilterIndex counts.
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
  // OFN_OVERWRITEPROMPT does double duty: RunFileDialog also takes it as the sign to run the save
  // dialog.
  DWORD flags;
  bool sharesFilterIndex;
};

constexpr DialogKind kOpenDialog = {"Open File", kPictureFilters, kImagesKey, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                                    true};
// Multiple selection makes the dialog return a directory followed by names, the form that
// AddSelection takes apart.
constexpr DialogKind kAddDialog = {"Add File", kPictureFilters, kImagesKey,
                                   OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, true};
constexpr DialogKind kSaveDialog = {"Save File List", kListFilters, kFileListsKey,
                                    OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, false};

bool RunFileDialog(const DialogKind& kind, HWND window, char* name, std::size_t size) {
  // The first zero means no name is proposed. The zeros behind a single chosen name are what tell
  // it from a list of names, so the whole buffer is cleared.
  std::memset(name, 0, size);
  char initialDirectory[kSettingSize];
  ReadDirectorySetting(kind.settingKey, initialDirectory);

  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window;
  dialog.hInstance = State.ProgramInstance;
  dialog.lpstrFilter = kind.filters;
  // Filter numbers start at 1, so the save dialog opens on its first pair, the list files.
  dialog.nFilterIndex = kind.sharesFilterIndex ? static_cast<DWORD>(State.FilterIndex) : 1;
  dialog.lpstrFile = name;
  dialog.nMaxFile = static_cast<DWORD>(size);
  dialog.lpstrInitialDir = initialDirectory;
  dialog.lpstrTitle = kind.title;
  dialog.Flags = kind.flags;
  bool chosen = kind.flags & OFN_OVERWRITEPROMPT ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
  // Cancel leaves the remembered filter alone. Open and Add share it, so a filter chosen in one is
  // where the other starts.
  if (chosen && kind.sharesFilterIndex) State.FilterIndex = static_cast<int>(dialog.nFilterIndex);
  return chosen;
}

}  // namespace

bool ChooseFileToOpen(HWND window, char* name, std::size_t size) { return RunFileDialog(kOpenDialog, window, name, size); }
bool ChooseFilesToAdd(HWND window, char* names, std::size_t size) { return RunFileDialog(kAddDialog, window, names, size); }
bool ChooseListFileToSave(HWND window, char* name, std::size_t size) {
  return RunFileDialog(kSaveDialog, window, name, size);
}

// --- file commands

namespace {

std::string JoinPath(const std::string& directory, const char* name) {
  // A root directory already ends in a slash: "/" and "a.bmp" give "/a.bmp", while "/pics" and
  // "a.bmp" give "/pics/a.bmp".
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace

int OpenFileCommand(HWND window) {
  char name[kDialogNameSize];
  int result = 0;
  if (ChooseFileToOpen(window, name, sizeof name)) {
    // Stored before the read, so the directory is remembered even when the picture cannot be
    // loaded.
    StoreDirectorySetting(window, kImagesKey, name, sizeof name);
    WaitCursor wait;
    if (!ReplaceCurrentPicture(name)) {
      wait.Restore();
      ShowCannotLoad(window, name);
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
  if (first + 1 >= size || selection[first + 1] == '\0') return AddName(window, selection);
  std::string directory(selection, first);
  int result = 0;
  // For "/p", "a", "bc", each ended by a zero, first is 2 and at starts at 3; it moves to 5 and
  // then to 8, where the final zero ends the loop.
  for (std::size_t at = first + 1; at < size && selection[at] != '\0';) {
    std::size_t length = strnlen(selection + at, size - at);
    std::string full = JoinPath(directory, std::string(selection + at, length).c_str());
    // A length equal to kWorkNameSize is refused too, since the ending zero needs a place. Names
    // handed over before this one are not taken back.
    if (full.size() >= static_cast<std::size_t>(kWorkNameSize)) {
      ShowError(window, kNameTooLong);
      return 0;
    }
    result = AddName(window, full.c_str());
    if (result == 0) break;
    at += length + 1;
  }
  return result;
}

int AddFileCommand(HWND window) {
  char names[kDialogNameSize];
  if (!ChooseFilesToAdd(window, names, sizeof names)) return 0;
  StoreDirectorySetting(window, kImagesKey, names, sizeof names);
  // Starts after the dialog has closed, so the dialog keeps the normal cursor.
  WaitCursor wait;
  return AddSelection(window, names, sizeof names);
}

int SaveListFile(HWND window) {
  char name[kSaveNameSize];
  if (!ChooseListFileToSave(window, name, sizeof name)) return 0;
  StoreDirectorySetting(window, kFileListsKey, name, sizeof name);
  switch (WriteListFile(name)) {
    case ListWriteResult::Written:
      return 1;
    case ListWriteResult::CannotCreate:
      ShowError(window, kCannotOpenForWriting);
      return 0;
    case ListWriteResult::UnsavableNames:
      ShowError(window, (std::string(kUnsavableNames) + NamesThatDoNotReadBack()).c_str());
      return 0;
    case ListWriteResult::WriteFailed:
      // Leaves the switch for the general write error below, which would also serve a result
      // without a case of its own.
      break;
  }
  ShowError(window, kFileWriteError);
  return 0;
}

// --- settings

namespace {

constexpr const char* kSection = "Paths";

bool HoldsSeveralNames(const char* chosen, std::size_t size) {
  std::size_t first = strnlen(chosen, size);
  return first + 1 < size && chosen[first + 1] != '\0';
}

}  // namespace

std::string DirectoryOfChoice(const char* chosen, std::size_t size) {
  std::string first(chosen, strnlen(chosen, size));
  if (HoldsSeveralNames(chosen, size)) return first;
  // "/pics/a.bmp" has its last slash at 5 and gives "/pics"; "/a.bmp" has it at 0, where cutting
  // would leave nothing, so "/" is returned.
  std::size_t slash = first.rfind('/');
  if (slash == std::string::npos) return first;
  return slash == 0 ? "/" : first.substr(0, slash);
}

void StoreDirectorySetting(HWND owner, const char* key, const char* chosen, std::size_t size) {
  if (WritePrivateProfileStringA(kSection, key, DirectoryOfChoice(chosen, size).c_str(), kSettingsFile)) return;
  // Read straight after the failed call, because later platform calls can replace the error code.
  switch (GetLastError()) {
    case ERROR_ACCESS_DENIED: ShowError(owner, kSettingsUnreadable); break;
    case ERROR_INVALID_PARAMETER: ShowError(owner, kDirectoryNotStorable); break;
    default: ShowError(owner, kSettingsNotWritten); break;
  }
}

void ReadDirectorySetting(const char* key, char* out) {
  GetPrivateProfileStringA(kSection, key, "", out, kSettingSize, kSettingsFile);
}

void ApplyReaderSettings() {
  char origin[kSettingSize];
  GetPrivateProfileStringA("Options", "TgaOrigin", "Honour", origin, kSettingSize, kSettingsFile);
  // Only "Ignore", in upper or lower case, switches the origin bits off; a missing key or another
  // word means Honour.
  SetTgaOrigin(strcasecmp(origin, "Ignore") == 0 ? TgaOrigin::Ignore : TgaOrigin::Honour);
}
