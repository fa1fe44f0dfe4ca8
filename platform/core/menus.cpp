// Menus: bars and popups built from resources or by hand, item states by
// command or by position, and the WM_COMMAND that choosing an item posts.
#include "platform/core/menus.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "platform/core/resource_store.h"
#include "platform/core/ui.h"
#include "platform/core/window_geometry.h"
#include "platform/core/window_table.h"

namespace platform::detail {
namespace {

// Returned as it stands by the lookups with an unsigned result; EnableMenuItem casts it to BOOL,
// where it reads as -1.
constexpr UINT kNotFound = 0xFFFFFFFF;
// The caller's flags that are kept in an item's state. Popup and separator live in fields of their
// own, and GetMenuState adds their flags back.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;

// Handles are numbers from this counter, not addresses. It is never wound back, not even by
// ResetMenus, so an old handle fails its lookup and does not reach a newer menu.
std::uintptr_t nextMenu = 0x20010;
std::map<std::uintptr_t, std::unique_ptr<Menu>>& MenuTable() {
  static std::map<std::uintptr_t, std::unique_ptr<Menu>> table;
  return table;
}

HMENU NewMenu() {
  HMENU handle = reinterpret_cast<HMENU>(nextMenu);
  nextMenu += 4;
  MenuTable()[reinterpret_cast<std::uintptr_t>(handle)] = std::make_unique<Menu>();
  return handle;
}

// The item a command or position names, searching popups for commands.
MenuItem* Locate(HMENU handle, UINT item, UINT flags, HMENU* owner = nullptr) {
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return nullptr;
  // A position counts only within this menu and is never looked for in its popups.
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return nullptr;
    if (owner != nullptr) *owner = handle;
    return &menu->items[item];
  }
  for (MenuItem& each : menu->items) {
    // An item that opens a popup is searched but never matched by its own id, so changing its
    // state takes MF_BYPOSITION. The search is depth first, and the first match wins when ids
    // repeat.
    if (each.popup != nullptr) {
      if (MenuItem* found = Locate(each.popup, item, flags, owner)) return found;
    } else if (!each.separator && each.id == item) {
      if (owner != nullptr) *owner = handle;
      return &each;
    }
  }
  return nullptr;
}

// Climbs from a popup to its bar, so a change deep in the menu still reaches the backend. A menu
// not attached to a living window changes silently.
void Changed(HMENU menu) {
  if (HWND window = MenuBarWindow(menu)) CurrentUi().MenuChanged(window);
}

bool Enabled(const MenuItem& item) { return (item.state & (MF_GRAYED | MF_DISABLED)) == 0; }

// Two answers: `found` says that the id is in this menu or below it, the result whether it can be
// chosen.
bool ChooseIn(HMENU handle, UINT id, bool* found) {
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return false;
  for (const MenuItem& item : menu->items) {
    if (item.popup != nullptr) {
      bool inside = false;
      bool enabled = ChooseIn(item.popup, id, &inside);
      if (inside) {
        *found = true;
        // An item is only as enabled as the popups above it: an enabled item in a grayed popup
        // gives inside = true and enabled = true, but false here. The search ends there, even if
        // the id occurs again later.
        return enabled && Enabled(item);
      }
    } else if (!item.separator && item.id == id) {
      *found = true;
      return Enabled(item);
    }
  }
  return false;
}

// Stores a copy of the item and links its popup back to this menu, the link MenuBarWindow climbs.
// Growing the vector may move the items, so pointers from Locate do not outlive an append.
void Append(HMENU menu, const MenuItem& item) {
  if (Menu* target = FindMenu(menu)) {
    target->items.push_back(item);
    if (Menu* popup = FindMenu(item.popup)) popup->parent = menu;
  }
}

}  // namespace

Menu* FindMenu(HMENU handle) {
  auto found = MenuTable().find(reinterpret_cast<std::uintptr_t>(handle));
  return found == MenuTable().end() ? nullptr : found->second.get();
}

void AttachMenu(HMENU handle, HWND window) {
  if (Menu* menu = FindMenu(handle)) menu->window = window;
}

HWND MenuBarWindow(HMENU handle) {
  // Only the outermost menu's window counts, and it must still exist.
  for (Menu* menu = FindMenu(handle); menu != nullptr; menu = FindMenu(menu->parent))
    if (menu->parent == nullptr) return FindWindowObject(menu->window) != nullptr ? menu->window : nullptr;
  return nullptr;
}

// The command is posted, not sent, so the window procedure runs later from the message loop. The
// id is cut to 16 bits: 0x10005 arrives as 5.
bool ChooseMenuCommand(HWND handle, UINT id) {
  Window* window = FindWindowObject(handle);
  // A disabled window takes no commands, which keeps an owner's menu quiet while a modal box is
  // open.
  if (window == nullptr || window->menu == nullptr || (window->style & WS_DISABLED) != 0) return false;
  bool found = false;
  if (!ChooseIn(window->menu, id, &found) || !found) return false;
  return PostMessageA(handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0) != FALSE;
}

void ResetMenus() { MenuTable().clear(); }

}  // namespace platform::detail

using namespace platform::detail;

HMENU CreateMenu() { return NewMenu(); }
HMENU CreatePopupMenu() { return NewMenu(); }

// levels[d] is the menu that receives entries of depth d. For popup File (0), Open (1), popup Edit
// (0), it goes from {bar} to {bar, File} and then to {bar, Edit}.
HMENU LoadMenuA(HINSTANCE, LPCSTR name) {
  const std::vector<platform::MenuTemplateItem>* items = FindMenuResource(name);
  if (items == nullptr) return nullptr;
  HMENU bar = NewMenu();
  std::vector<HMENU> levels{bar};
  for (const platform::MenuTemplateItem& entry : *items) {
    // The index is in range because RegisterMenuResource refuses a template whose depth skips a
    // level.
    HMENU target = levels[static_cast<std::size_t>(entry.depth)];
    MenuItem item;
    item.text = entry.text != nullptr ? entry.text : "";
    item.state = entry.flags & kStateBits;
    if (entry.flags & MF_POPUP) {
      item.popup = NewMenu();
      // Drops the deeper levels left by an earlier popup, so the new one lands at index depth + 1.
      levels.resize(static_cast<std::size_t>(entry.depth) + 1);
      levels.push_back(item.popup);
    } else if (entry.text == nullptr || (entry.flags & MF_SEPARATOR)) {
      // Starts afresh, so a separator keeps none of the entry's text or state.
      item = MenuItem{};
      item.separator = true;
    } else {
      item.id = entry.id;
    }
    Append(target, item);
  }
  return bar;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  if (FindMenu(menu) == nullptr) return FALSE;
  MenuItem item;
  item.state = flags & kStateBits;
  // The separator flag wins: with it set, MF_POPUP, the id and the text are ignored.
  if (flags & MF_SEPARATOR) {
    item.separator = true;
  } else {
    item.text = text != nullptr ? text : "";
    if (flags & MF_POPUP) {
      item.popup = reinterpret_cast<HMENU>(idOrPopup);
      // Checked before anything is appended, so a bad popup handle leaves the menu as it was.
      if (FindMenu(item.popup) == nullptr) return FALSE;
    } else {
      item.id = static_cast<UINT>(idOrPopup);
    }
  }
  Append(menu, item);
  Changed(menu);
  return TRUE;
}

// Destroys the menu with all its popups. Their handles are gathered first, because the erase frees
// the item list they are read from.
BOOL DestroyMenu(HMENU handle) {
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return FALSE;
  std::vector<HMENU> popups;
  for (const MenuItem& item : menu->items)
    if (item.popup != nullptr) popups.push_back(item.popup);
  MenuTable().erase(reinterpret_cast<std::uintptr_t>(handle));
  for (HMENU popup : popups) DestroyMenu(popup);
  return TRUE;
}

HMENU GetMenu(HWND handle) {
  Window* window = FindWindowObject(handle);
  return window != nullptr && IsTopLevel(*window) ? window->menu : nullptr;
}

BOOL SetMenu(HWND handle, HMENU menu) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || !IsTopLevel(*window) || (menu != nullptr && FindMenu(menu) == nullptr)) return FALSE;
  // Taken before the swap, since a menu bar appearing or going can change the client area.
  RECT before = ClientRectOf(*window);
  // The old menu is let go before the new one is attached. In the other order, setting the same
  // menu again would leave it without a window.
  if (Menu* old = FindMenu(window->menu)) old->window = nullptr;
  window->menu = menu;
  AttachMenu(menu, handle);
  CurrentUi().MenuChanged(handle);
  ClientMayHaveChanged(handle, before);
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
  if (position < 0) return nullptr;
  MenuItem* item = Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item != nullptr ? item->popup : nullptr;
}

int GetMenuItemCount(HMENU handle) {
  Menu* menu = FindMenu(handle);
  return menu != nullptr ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  if (position < 0) return kNotFound;
  MenuItem* item = Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
  if (item == nullptr || item->popup != nullptr) return kNotFound;
  return item->id;
}

UINT GetMenuState(HMENU menu, UINT which, UINT flags) {
  MenuItem* item = Locate(menu, which, flags);
  if (item == nullptr) return kNotFound;
  UINT state = item->state;
  if (item->separator) state |= MF_SEPARATOR;
  // A popup's item count goes above the low byte: three items add 0x300.
  if (item->popup != nullptr) state |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(item->popup)) << 8);
  return state;
}

int GetMenuStringA(HMENU menu, UINT which, LPSTR out, int outSize, UINT flags) {
  MenuItem* item = Locate(menu, which, flags);
  if (item == nullptr) return 0;
  // Without a buffer the result is the full text length, not counting the terminator.
  if (out == nullptr || outSize <= 0) return static_cast<int>(item->text.size());
  std::snprintf(out, static_cast<std::size_t>(outSize), "%s", item->text.c_str());
  // Counts what was really copied: "Open" into a buffer of 4 gives "Ope" and 3.
  return static_cast<int>(std::strlen(out));
}

// `enable` carries both the new state and how `which` is read. The result is the previous state
// bits, or -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT which, UINT enable) {
  MenuItem* item = Locate(menu, which, enable);
  if (item == nullptr) return static_cast<BOOL>(kNotFound);
  UINT previous = item->state & (MF_GRAYED | MF_DISABLED);
  // MF_ENABLED is zero, so enabling is just clearing both bits; the check mark is untouched.
  item->state = (item->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  Changed(menu);
  return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT which, UINT check) {
  MenuItem* item = Locate(menu, which, check);
  if (item == nullptr) return kNotFound;
  UINT previous = item->state & MF_CHECKED;
  item->state = (item->state & ~MF_CHECKED) | (check & MF_CHECKED);
  Changed(menu);
  return previous;
}

BOOL DrawMenuBar(HWND handle) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || window->menu == nullptr) return FALSE;
  CurrentUi().MenuChanged(handle);
  return TRUE;
}
