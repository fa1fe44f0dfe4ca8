/*
 * Keeps the program's menu, dialog and icon resources in three process-wide maps. Registering and
 * finding both go through ResourceKey, so the two sides agree on spelling. Texts and pixels are
 * copied, so a caller's template may go away after registration. The finders return pointers into
 * the maps: registering a menu or dialog name again replaces what was there, while an icon name
 * gathers further images.
 */
#include "platform/core/resource_store.h"

#include <cstdlib>
#include <map>
#include <memory>

namespace platform::detail {
namespace {

// The items hold raw pointers into `texts`, so neither vector may change once they are set.
struct StoredMenu {
  std::vector<std::string> texts;
  std::vector<MenuTemplateItem> items;  // texts point into `texts`
};

std::map<std::string, std::unique_ptr<StoredMenu>>& Menus() {
  static std::map<std::string, std::unique_ptr<StoredMenu>> menus;
  return menus;
}
std::map<std::string, StoredDialog>& Dialogs() {
  static std::map<std::string, StoredDialog> dialogs;
  return dialogs;
}
std::map<std::string, std::unique_ptr<StoredIcon>>& Icons() {
  static std::map<std::string, std::unique_ptr<StoredIcon>> icons;
  return icons;
}

std::string Upper(const char* text) {
  std::string upper = text;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace

// Brings the forms of a name together: the number 5, "#5" and "#005" all give "#5", and "open"
// gives "OPEN". Null and empty names give an empty key, which registration refuses.
std::string ResourceKey(LPCSTR name) {
  if (name == nullptr) return {};
  // Must come before name[0] is read: a small number passed as a pointer is not a readable
  // address.
  if (IS_INTRESOURCE(name)) return std::string("#").append(std::to_string(reinterpret_cast<UINT_PTR>(name)));
  if (name[0] == '#') {
    char* end = nullptr;
    long number = std::strtol(name + 1, &end, 10);
    // Anything else after '#', such as "#70000" or "#5x", is treated as an ordinary name.
    if (end != name + 1 && *end == '\0' && number >= 0 && number <= 0xFFFF) return std::string("#").append(std::to_string(number));
  }
  return Upper(name);
}

const std::vector<MenuTemplateItem>* FindMenuResource(LPCSTR name) {
  auto found = Menus().find(ResourceKey(name));
  return found == Menus().end() ? nullptr : &found->second->items;
}

const StoredDialog* FindDialogResource(LPCSTR name) {
  auto found = Dialogs().find(ResourceKey(name));
  return found == Dialogs().end() ? nullptr : &found->second;
}

const StoredIcon* FindIconResource(LPCSTR name) {
  auto found = Icons().find(ResourceKey(name));
  return found == Icons().end() ? nullptr : found->second.get();
}

// An icon's handle is the address of its stored entry. It is compared and not followed, so an
// unknown handle simply gives null.
const StoredIcon* IconOfHandle(HICON icon) {
  for (auto& [key, stored] : Icons())
    if (reinterpret_cast<HICON>(stored.get()) == icon) return stored.get();
  return nullptr;
}

}  // namespace platform::detail

namespace platform {

using namespace detail;

HINSTANCE ProgramInstance() { return reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x400000)); }

bool RegisterMenuResource(LPCSTR name, std::span<const MenuTemplateItem> items) {
  std::string key = ResourceKey(name);
  if (key.empty()) return false;
  // A popup's items follow it one level deeper; an item never skips a level.
  constexpr int kMaxDepth = 8;
  // The deepest level the next item may have. Depths 0 (popup), 1, 0 pass; 0, 1 fail when the
  // first is no popup. LoadMenuA indexes by depth and relies on this.
  int allowed = 0;
  for (const MenuTemplateItem& item : items) {
    if (item.depth < 0 || item.depth > allowed || item.depth > kMaxDepth) return false;
    allowed = (item.flags & MF_POPUP) ? item.depth + 1 : item.depth;
  }
  auto stored = std::make_unique<StoredMenu>();
  stored->texts.reserve(items.size());
  for (const MenuTemplateItem& item : items) {
    stored->texts.push_back(item.text != nullptr ? item.text : "");
    stored->items.push_back(item);
  }
  // A separate pass after all texts are in place, since a growing vector would move them. A null
  // text stays null, which LoadMenuA reads as a separator.
  for (std::size_t i = 0; i < items.size(); ++i)
    stored->items[i].text = items[i].text != nullptr ? stored->texts[i].c_str() : nullptr;
  // Moves only the owning pointer; the StoredMenu stays where it is, and so do the texts its items
  // point to.
  Menus()[key] = std::move(stored);
  return true;
}

bool RegisterDialogResource(LPCSTR name, const DialogTemplate& dialog) {
  std::string key = ResourceKey(name);
  if (key.empty()) return false;
  StoredDialog stored{dialog.style, dialog.exStyle, dialog.x, dialog.y, dialog.cx, dialog.cy,
                      dialog.caption != nullptr ? dialog.caption : "", {}};
  for (const DialogControlTemplate& control : dialog.controls) {
    // Refused before the map is touched, so an earlier dialog of that name survives.
    if (control.className == nullptr) return false;
    stored.controls.push_back(StoredControl{control.className, control.text != nullptr ? control.text : "", control.id,
                                            control.style, control.exStyle, control.x, control.y, control.cx,
                                            control.cy});
  }
  Dialogs()[key] = std::move(stored);
  return true;
}

bool RegisterIconResource(LPCSTR name, int width, int height, const unsigned char* rgba) {
  std::string key = ResourceKey(name);
  if (key.empty() || rgba == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024) return false;
  // The same name may be registered several times, say at 16 by 16 and 32 by 32; each call adds an
  // image to the one entry.
  auto& slot = Icons()[key];
  if (!slot) {
    slot = std::make_unique<StoredIcon>();
    slot->name = key;
  }
  // Four bytes per pixel: 32 by 32 reads 4096 bytes, which `rgba` must hold.
  std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  slot->images.push_back(StoredIconImage{width, height, std::vector<unsigned char>(rgba, rgba + bytes)});
  return true;
}

}  // namespace platform
