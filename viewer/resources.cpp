// The program's resources, handed to the platform at start-up.
//
//   menu     "VistrelMenu"
//   dialogs  templates 100 to 500
//   icon     "ICO_VISTREL"
//   all      registering the three
#include "viewer/resources.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/user.h"
#include "viewer/identifiers.h"
#include "viewer_app_embedded.h"

// --- menu
// Menu "VistrelMenu". There is no accelerator table: "Alt+F4" in the Exit
// text is the platform's close key.

namespace {

using platform::MenuTemplateItem;

// Level 1, so it sits inside the popup above it. It has no text and no command.
constexpr MenuTemplateItem kSeparator{1, nullptr, 0, MF_SEPARATOR};

// A flat list whose first number is the depth: a 0 opens a popup, and the 1s after it are its
// items until the next 0. The order of the popups must match kFilePopup to kHelpPopup, which
// address them by position, 0 to 3. An ampersand marks the mnemonic letter, and a tab sets off the
// key shown at the right.
constexpr MenuTemplateItem kMenu[] = {
    {0, "&File", 0, MF_POPUP},
    {1, "&Open...", CmdOpen, 0},
    kSeparator,
    {1, "E&xit\tAlt+F4", CmdExit, 0},
    {0, "&List", 0, MF_POPUP},
    {1, "&Add...", CmdAdd, 0},
    {1, "&List...", CmdList, 0},
    {1, "&Clear", CmdClear, 0},
    {1, "&Save...", CmdSave, 0},
    kSeparator,
    {1, "&Run", CmdRun, 0},
    {1, "S&top", CmdStop, 0},
    {1, "C&ontinue", CmdContinue, 0},
    {0, "&Options", 0, MF_POPUP},
    {1, "&Display...", CmdDisplay, 0},
    {1, "&Window...", CmdWindow, 0},
    {1, "&Information", CmdInformation, 0},
    {0, "&Help", 0, MF_POPUP},
    {1, "&Index", CmdIndex, 0},
    kSeparator,
    {1, "&About...", CmdAbout, 0},
};

}  // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const MenuTemplateItem> VistrelMenuItems() { return kMenu; }

bool RegisterVistrelMenu() { return platform::RegisterMenuResource(kMenuName, kMenu); }

// --- dialogs
// Dialog templates 100 to 500, in dialog units, font "MS Sans Serif" 8.

namespace {

using platform::DialogControlTemplate;
using platform::DialogTemplate;

constexpr const char* kFont = "MS Sans Serif";
constexpr WORD kPointSize = 8;
// For controls that no code addresses, such as labels and group boxes; several in one dialog may
// share it.
constexpr int kNoId = -1;

// DS_SETFONT belongs to both dialog styles because each template names a font and point size.
constexpr DWORD kModal = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kCaptionOnly = DS_SETFONT | WS_POPUP | WS_CAPTION;  // no system menu, so no close box

constexpr DWORD kGroupBox = BS_GROUPBOX;
// Auto radio buttons clear the others of their group. A group runs from one control with WS_GROUP
// up to the next, so the order of the rows in a template matters.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
// ES_AUTOHSCROLL lets the text grow beyond the visible width of the field.
constexpr DWORD kField = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kLabel = SS_LEFT;
constexpr DWORD kDefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kListBox = LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP;  // unsorted
constexpr DWORD kIcon = SS_ICON;

// Each row gives class, text, identifier, style, then x, y, width and height. WS_GROUP on the
// first radio button and again on the repetitions field makes Unlimited and Specify one group. The
// Delay label stands directly before its field, so its mnemonic moves the focus there. Row order
// is also the tab order.
constexpr DialogControlTemplate kDisplayOptions[] = {
    {"BUTTON", "&Repetitions", kNoId, kGroupBox, 5, 5, 105, 60},
    {"BUTTON", "&Unlimited", kUnlimitedButton, kRadio | WS_GROUP, 10, 20, 45, 10},
    {"BUTTON", "&Specify", kSpecifyButton, kRadio, 10, 40, 45, 10},
    {"EDIT", "", kRepetitionsField, kField | WS_GROUP, 65, 40, 32, 12},
    {"STATIC", "&Delay", kNoId, kLabel, 5, 75, 20, 8},
    {"EDIT", "", kDelayField, kField, 30, 75, 32, 12},
    {"STATIC", "sec", kNoId, kLabel, 65, 75, 20, 8},
    {"BUTTON", "Ok", IDOK, kDefaultButton, 5, 95, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, kButton, 70, 95, 40, 14},
};

// The identifiers are consecutive because they encode the scale: 203 is 1/3 size. WS_GROUP on Ok
// ends the radio group.
constexpr DialogControlTemplate kWindowOptions[] = {
    {"BUTTON", "&Window size", kNoId, kGroupBox, 5, 5, 85, 95},
    {"BUTTON", "&Actual size", 201, kRadio | WS_GROUP, 10, 20, 75, 10},
    {"BUTTON", "1/&2 size", 202, kRadio, 10, 40, 75, 10},
    {"BUTTON", "1/&3 size", 203, kRadio, 10, 60, 75, 10},
    {"BUTTON", "1/&4 size", 204, kRadio, 10, 80, 75, 10},
    {"BUTTON", "Ok", IDOK, kDefaultButton | WS_GROUP, 5, 105, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, kButton, 50, 105, 40, 14},
};

// Close carries IDCANCEL, so the button, the Escape key and the close box reach the dialog
// procedure as the same command. As the default button it answers Enter as well.
constexpr DialogControlTemplate kFileList[] = {
    {"STATIC", "&Files", kNoId, kLabel, 5, 5, 20, 8},
    {"LISTBOX", "", kFileListBox, kListBox, 5, 15, 145, 60},
    {"BUTTON", "&Delete", kDeleteButton, kButton, 5, 80, 40, 14},
    {"BUTTON", "Close", IDCANCEL, kDefaultButton, 110, 80, 40, 14},
};

// For an SS_ICON control the text is the name of an icon resource, not a caption; it must be one
// of the names in kIconNames.
constexpr DialogControlTemplate kAbout[] = {
    {"STATIC", "Vistrel Version 2.00", kNoId, kLabel, 20, 5, 85, 10},
    {"STATIC", "vistrel.ico", kNoId, kIcon, 10, 10, 18, 20},
    {"BUTTON", "Ok", IDOK, kDefaultButton, 40, 40, 55, 14},
};

// Pairs of a fixed label at x 5 and an empty field at x 50, in rows 15 units apart. Only the
// fields have identifiers, since only their text changes.
constexpr DialogControlTemplate kInformation[] = {
    {"STATIC", "Type", kNoId, kLabel, 5, 5, 35, 8},
    {"STATIC", "", kTypeField, kLabel, 50, 5, 30, 8},
    {"STATIC", "Size", kNoId, kLabel, 5, 20, 35, 8},
    {"STATIC", "", kSizeField, kLabel, 50, 20, 40, 8},
    {"STATIC", "Bits/pixel", kNoId, kLabel, 5, 35, 35, 8},
    {"STATIC", "", kDepthField, kLabel, 50, 35, 20, 8},
    {"STATIC", "Bit planes", kNoId, kLabel, 5, 50, 35, 8},
    {"STATIC", "", kPlanesField, kLabel, 50, 50, 30, 8},
    {"STATIC", "Palette", kNoId, kLabel, 5, 65, 35, 8},
    {"STATIC", "", kPaletteField, kLabel, 50, 65, 20, 8},
};

// Ties a template to the number it is registered and looked up under.
struct NumberedDialog {
  int number;
  DialogTemplate dialog;
};

// The templates refer to the control arrays above, which are static and outlive them. Image
// Information takes kCaptionOnly, so it has no close box of its own; the Information menu command
// opens and closes it.
const NumberedDialog kDialogs[] = {
    {kDisplayOptionsDialog, {kModal, 0, 6, 18, 119, 117, "Display Options", kFont, kPointSize, kDisplayOptions}},
    {kWindowOptionsDialog, {kModal, 0, 6, 18, 94, 122, "Window Options", kFont, kPointSize, kWindowOptions}},
    {kFileListDialog, {kModal, 0, 6, 18, 160, 100, "File List", kFont, kPointSize, kFileList}},
    {kAboutDialog, {kModal, 0, 6, 18, 129, 62, "About Vistrel", kFont, kPointSize, kAbout}},
    {kInformationDialog, {kCaptionOnly, 0, 5, 20, 95, 80, "Image Information", kFont, kPointSize, kInformation}},
};

}  // namespace

// Returns a pointer into the static table, which the caller must not free, or null for a number
// without a dialog.
const DialogTemplate* VistrelDialogTemplate(int number) {
  for (const NumberedDialog& entry : kDialogs)
    if (entry.number == number) return &entry.dialog;
  return nullptr;
}

// The platform call stands to the left of the && so that it is made even after an earlier failure;
// one refused dialog does not keep the others from being registered.
bool RegisterVistrelDialogs() {
  bool all = true;
  for (const NumberedDialog& entry : kDialogs)
    all = platform::RegisterDialogResource(MAKEINTRESOURCEA(static_cast<WORD>(entry.number)), entry.dialog) && all;
  return all;
}

// --- icon
// Icon "ICO_VISTREL": the desktop icon of the program, carried inside it in
// the sizes a window manager asks for.



namespace {

// The About dialog's icon control names the icon by its file name.
constexpr const char* kIconNames[] = {kIconName, "vistrel.ico"};

// Decodes a PNG held in memory to four bytes per pixel, so a 16 by 16 icon gives 1024 bytes. The
// outputs count only when the result is true; after a failed read the buffer may already have been
// resized.
bool DecodeSquareRgba(std::span<const unsigned char> file, int* size, std::vector<std::uint8_t>* rgba) {
  png_image image;
  // libpng's simplified interface expects a zeroed structure with the version filled in before the
  // first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
  // Has to be set before PNG_IMAGE_SIZE, which computes the buffer size from the format, and
  // before the read, which converts to it.
  image.format = PNG_FORMAT_RGBA;
  if (image.width != image.height) {
    // The successful begin holds decoder memory. Leaving before the finishing read means freeing
    // it here; the finishing read frees it by itself.
    png_image_free(&image);
    return false;
  }
  rgba->resize(PNG_IMAGE_SIZE(image));
  // The row stride of 0 means tightly packed rows, matching the buffer size. No background colour
  // is needed, as RGBA keeps the alpha channel.
  if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) return false;
  *size = static_cast<int>(image.width);
  return true;
}

}  // namespace

// Registers each decoded size under both names, six registrations when all three images decode. An
// image that fails is skipped and makes the result false, but the remaining sizes are still
// registered.
bool RegisterVistrelIcon() {
  bool all = true;
  for (std::span<const unsigned char> file : {vistrel_icons::icon16, vistrel_icons::icon32, vistrel_icons::icon48}) {
    int size = 0;
    std::vector<std::uint8_t> pixels;
    if (!DecodeSquareRgba(file, &size, &pixels)) {
      all = false;
      continue;
    }
    for (const char* name : kIconNames) all = platform::RegisterIconResource(name, size, size, pixels.data()) && all;
  }
  return all;
}

// --- all

bool RegisterVistrelResources() {
  // The three results are collected first and combined afterwards; a direct && chain would skip
  // the dialogs and the icon once the menu failed.
  bool menu = RegisterVistrelMenu();
  bool dialogs = RegisterVistrelDialogs();
  bool icon = RegisterVistrelIcon();
  return menu && dialogs && icon;
}
