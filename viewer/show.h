// The slide show and the commands that read a picture or run a file dialog.
//
//   menus          which menu items the show's state allows
//   reading        a picture into CurrentPicture, with the wait cursor
//   the show       one step of the slide show
//   stepping by hand  the keys' next, previous, first and last
//   file dialogs   Open File, Add File and Save File List
//   file commands  Open, Add and Save
//   settings       the directories the file dialogs remember and the readers' options ("vistrel.ini")
#pragma once

#include <cstddef>
#include <string>

#include "platform/types.h"

// --- menus
// Enables and greys the List items and the File, Options and Help popups for
// the state (running; not running with an empty or a filled list) and redraws
// the menu bar. Does nothing before the main window exists (null window).
void UpdateMenus(HWND window);

// --- reading
// Replaces CurrentPicture with the picture of CurrentEntry; the window title
// becomes the entry's name. On failure shows "Cannot load file", leaves
// CurrentPicture null and returns 0.
int LoadCurrentEntry(HWND window);

// Frees CurrentPicture and reads the named file into it (null on failure).
// The name may be changed in place as the reader dispatch does.
bool ReplaceCurrentPicture(char* name);

// --- the show
// Reads the picture at CurrentEntry, moves CurrentEntry in the show's
// direction (wrapping for another pass, or ending the show after the last),
// fits the window and posts ShowPictureMessage. Always 1.
int StepShow(HWND window);

// --- stepping by hand
enum class HandStep { Next, Previous, First, Last };

// Reads the entry after (before) the one read last, wrapping around the
// list, or the first (last) entry, at once: the show's timer is stopped and a
// running show goes on from there as after one of its own steps. A stopped
// or ended show stays so, and Continue goes on after the picture shown.
// Nothing happens with an empty list.
void StepByHand(HWND window, HandStep step);

// --- file dialogs
constexpr std::size_t kDialogNameSize = 4096;  // Open File and Add File
constexpr std::size_t kSaveNameSize = 260;     // Save File List

// Each runs its dialog owned by the window, starting in the directory
// remembered under its key, into the cleared buffer; true for OK. The Open
// and Add dialogs take FilterIndex and give the chosen filter back to it.
bool ChooseFileToOpen(HWND window, char* name, std::size_t size);
bool ChooseFilesToAdd(HWND window, char* names, std::size_t size);
bool ChooseListFileToSave(HWND window, char* name, std::size_t size);

// --- file commands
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

// --- settings, in "vistrel.ini", section "Paths"
constexpr const char* kImagesKey = "Images";        // last picture or list chosen with Open or Add
constexpr const char* kFileListsKey = "FileLists";  // last list file saved
constexpr int kSettingSize = 256;

// The directory part of what a file dialog returned: for a multiple selection
// (directory, zero, names each ended by a zero) the directory itself;
// otherwise the text before the last '/' ("/" for a name in the root); a name
// without any '/' is kept whole. size bounds the buffer.
std::string DirectoryOfChoice(const char* chosen, std::size_t size);

// Remembers the directory of a choice; when the settings cannot take it, a
// message owned by owner says why.
void StoreDirectorySetting(HWND owner, const char* key, const char* chosen, std::size_t size);
// The remembered directory, "" when there is none; out holds kSettingSize bytes.
void ReadDirectorySetting(const char* key, char* out);

// The readers' options, section "Options": TgaOrigin=Ignore shows TGA rows in
// stored order, whatever their origin bits say (default: honoured).
void ApplyReaderSettings();
