// A program's resources: the menus, dialog templates and icons that its
// resource script would hold, given as tables at start-up. They are named as
// resources are, by number (MAKEINTRESOURCEA(100) or "#100") or by text
// (without regard to case), and found by LoadMenuA, DialogBoxParamA,
// CreateDialogParamA and LoadIconA.
#pragma once

#include <span>

#include "platform/user.h"

namespace platform {

// The instance handle the program passes to resource calls.
HINSTANCE ProgramInstance();

// One item of a menu, in the order of the resource script. A popup (MF_POPUP)
// owns the items of greater depth that follow it.
struct MenuTemplateItem {
  int depth;         // 0 on the menu bar, 1 in a bar popup, 2 in a sub-popup, ...
  const char* text;  // "&" marks the mnemonic, "\t" starts the accelerator text; null for a separator
  UINT id;           // the command sent with WM_COMMAND; 0 for a popup
  UINT flags;        // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED
};
bool RegisterMenuResource(LPCSTR name, std::span<const MenuTemplateItem> items);

// One control of a dialog template. Positions and sizes are in dialog units;
// WS_CHILD and WS_VISIBLE are always added to the style.
struct DialogControlTemplate {
  const char* className;  // "BUTTON", "EDIT", "STATIC", "LISTBOX" or a registered class
  const char* text;       // for an SS_ICON static: the name of an icon resource
  int id;                 // -1 for controls that are never addressed
  DWORD style;
  short x, y, cx, cy;
  DWORD exStyle = 0;
};

struct DialogTemplate {
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;  // dialog units; the position is relative to the owner's client area
  const char* caption;
  const char* fontName;  // with DS_SETFONT; the layer lays every dialog out in the same base units
  WORD pointSize;
  std::span<const DialogControlTemplate> controls;
};
// The template and its texts are copied.
bool RegisterDialogResource(LPCSTR name, const DialogTemplate& dialog);

// Adds one image (width x height, 4 bytes a pixel: red, green, blue, alpha,
// top row first) to the icon resource of that name; an icon may have several
// sizes. Desktop windows whose class has the icon show it.
bool RegisterIconResource(LPCSTR name, int width, int height, const unsigned char* rgba);

}  // namespace platform
