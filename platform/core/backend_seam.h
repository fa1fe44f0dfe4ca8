// What a backend may use of the core, besides the Ui seam it implements
// (ui.h): the window record it mirrors (read only), the geometry, pixels,
// menus and icons it shows, the ways user input goes in (all as posted
// messages, so the program sees them in order from its own loop), and the
// loops it runs while a menu or a box of its own is open. A backend includes
// this header and no other of platform/core; nothing here changes a window
// behind the program's back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/dialog_units.h"    // dialog units to pixels
#include "platform/core/dropped_files.h"   // DeliverDroppedFiles, PathsFromUriList
#include "platform/core/screen_input.h"    // keys, typed text, the screen's geometry reports
#include "platform/core/ui.h"              // the Ui seam, SetUi
#include "platform/core/window_surface.h"  // ReadWindowRgb, WindowSurfaceGeneration
#include "platform/core/window_table.h"    // Window, FindWindowObject, TopLevelOf, IsTopLevel, KindOf
#include "platform/kernel/ascii_case.h"    // names compared without regard to case
#include "platform/user.h"

namespace platform::detail {

// ---- geometry of a window's frame and client area
struct Frame {
  int left, top, right, bottom;
};
// The non-client frame of the window: borders, caption and menu bar.
Frame NonClientFrameOf(const Window& window);
bool HasMenuBar(const Window& window);
// The menu bar's height: a line for each row its items wrap onto at the
// window's width (as AdjustWindowRectEx knows nothing of, so a program that
// fits its client checks GetClientRect afterwards).
int MenuBarHeightOf(const Window& window);
// The client area in client coordinates: (0, 0) to its size.
RECT ClientRectOf(const Window& window);
POINT ClientOriginOnScreen(const Window& window);

// ---- the layer's own messages, in a range the platform leaves unused:
// backends and test hooks post them so that user input goes through the queue
constexpr UINT kMsgUserSelect = 0x03A0;   // list box: wParam = row, lParam = 1 for a double click
constexpr UINT kMsgUserFocus = 0x03A1;    // the user put the focus on this window
constexpr UINT kMsgUserText = 0x03A2;     // edit: the text was typed on the screen; EN_CHANGE follows
constexpr UINT kMsgUserActivate = 0x03A3; // the user activated this top-level window
constexpr UINT kMsgRaise = 0x03A4;        // another process asked this window to come to the top

// ---- menus as the menu bar shows them
struct MenuItem {
  std::string text;
  UINT id = 0;
  UINT state = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED
  bool separator = false;
  HMENU popup = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
  HWND window = nullptr;  // the window whose menu bar this is
  HMENU parent = nullptr;
};

Menu* FindMenu(HMENU menu);
// Posts WM_COMMAND for the item when it and every popup on its way are enabled.
bool ChooseMenuCommand(HWND window, UINT id);

// ---- icons
struct StoredIconImage {
  int width;
  int height;
  std::vector<unsigned char> rgba;
};

struct StoredIcon {
  std::string name;
  std::vector<StoredIconImage> images;
};

const StoredIcon* FindIconResource(LPCSTR name);
// The icon behind a handle from LoadIconA, or null for the stock icons.
const StoredIcon* IconOfHandle(HICON icon);

// ---- the queue, for the loops a backend runs itself
// Retrieval in the platform's order: posted messages, the quit message (only
// without a window filter), WM_PAINT for an invalid window, then a due WM_TIMER.
bool TakeMessage(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
std::uint64_t NextTimerDue(HWND filter);
// Dispatches messages until done is set, a quit message arrives or nothing can
// arrive any more; dialog keys go to the dialog when one is given.
void RunModalLoop(HWND dialog, const bool& done);

// ---- other processes of the user
// Accepts pending requests (raise, copied data) and hands them to their windows.
void ServiceRaiseRequests();
// The listening socket, or -1, so a backend can wake up when it is readable.
int RaiseListenerDescriptor();

}  // namespace platform::detail
