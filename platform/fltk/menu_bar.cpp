/*
 * Turns the core's menu for a window into FLTK menu bars and keeps messages running while a menu
 * is open. A rebuild flattens the menu tree into one item list; arranging then cuts that list at
 * the line starts and hands each piece to a bar of its own. FLTK reads items and label strings in
 * place, so the old ones must outlive the switch to the new. An open menu raises a shared count;
 * while it is above zero, rebuilds and arrangements are only noted, and the last menu to close
 * carries them out.
 */
#include "platform/fltk/menu_bar.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>

#include <cstdlib>
#include <set>

#include "platform/core/backend_seam.h"
#include "platform/fltk/desktop_ui.h"
#include "platform/fltk/native.h"

namespace platform::detail::fltk {
namespace {

int openMenus = 0;
// Dispatching a message can start another FLTK wait, which runs the check again; this flag makes
// that inner call return at once.
bool pumping = false;
std::set<HWND>& StaleMenuBars() {
  static std::set<HWND> stale;
  return stale;
}

void Wake(void*) {}

// Called by FLTK before its menu loop waits: the program's messages run, and
// FLTK wakes again when the next timer falls due.
void PumpMessages(void*) {
  if (pumping) return;
  pumping = true;
  MSG msg;
  while (TakeMessage(&msg, nullptr, 0, 0, true)) {
    if (msg.message == WM_QUIT) {
      // The quit is meant for the loop outside the menu, so it is posted again with its exit code.
      // Without the break this loop would take it straight back.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  PresentChangedWindows();
  Fl::remove_timeout(Wake);
  std::uint64_t due = NextTimerDue(nullptr);
  if (due != kNoDeadline) {
    std::uint64_t now = CurrentUi().Now();
    // Milliseconds become seconds: due at 1250 with now at 1000 waits 0.25. Comparing first keeps
    // the unsigned difference from wrapping when the timer is overdue, which waits 0.
    Fl::add_timeout(due > now ? static_cast<double>(due - now) / 1000.0 : 0.0, Wake);
  }
  pumping = false;
}

class MenuBar : public Fl_Menu_Bar {
 public:
  MenuBar(int x, int y, int width, int height) : Fl_Menu_Bar(x, y, width, height) {}
  int handle(int event) override {
    // FL_PUSH and FL_SHORTCUT open a menu and return when it closes.
    if (event != FL_PUSH && event != FL_SHORTCUT) return Fl_Menu_Bar::handle(event);
    if (openMenus++ == 0) Fl::add_check(PumpMessages);
    int result = Fl_Menu_Bar::handle(event);
    if (--openMenus == 0) {
      Fl::remove_check(PumpMessages);
      Fl::remove_timeout(Wake);
      // The shared set is emptied before the rebuilds, so the loop walks a set nothing else
      // changes. The count is already zero here; otherwise RebuildMenuBar would only note the
      // windows again.
      std::set<HWND> stale = std::move(StaleMenuBars());
      StaleMenuBars().clear();
      for (HWND window : stale) RebuildMenuBar(window);
    }
    return result;
  }
};

// The command id travels in the user data pointer. FLTK calls this from inside MenuBar::handle, so
// a rebuild asked for during the call still waits.
void ItemChosen(Fl_Widget* widget, void* data) {
  HWND window = HandleOf(widget);
  ChooseMenuCommand(window, static_cast<UINT>(reinterpret_cast<std::uintptr_t>(data)));
}

// Writes the tree in FLTK's flat order: a popup's entry, its items by recursion, then an entry
// with null text.
void Append(Native& native, HMENU handle) {
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return;
  for (const MenuItem& item : menu->items) {
    if (item.separator) {
      if (!native.menuItems.empty() && native.menuItems.back().text != nullptr)
        native.menuItems.back().flags |= FL_MENU_DIVIDER;
      continue;
    }
    std::size_t tab = item.text.find('\t');
    // The labels are in a deque because push_back leaves its strings where they are, and the items
    // keep pointers into them.
    native.menuLabels.push_back(FltkLabel(item.text.substr(0, tab)));
    Fl_Menu_Item entry{};
    entry.text = native.menuLabels.back().c_str();
    entry.labelsize_ = 13;
    if (tab != std::string::npos) entry.shortcut_ = ShortcutOfAcceleratorText(item.text.substr(tab + 1));
    if (item.state & (MF_GRAYED | MF_DISABLED)) entry.flags |= FL_MENU_INACTIVE;
    if (item.popup != nullptr) {
      entry.flags |= FL_SUBMENU;
      native.menuItems.push_back(entry);
      Append(native, item.popup);
      native.menuItems.push_back(Fl_Menu_Item{});  // ends the popup
      continue;
    }
    if (item.state & MF_CHECKED) entry.flags |= FL_MENU_TOGGLE | FL_MENU_VALUE;
    entry.callback_ = ItemChosen;
    entry.user_data_ = reinterpret_cast<void*>(static_cast<std::uintptr_t>(item.id));
    native.menuItems.push_back(entry);
  }
}

}  // namespace

Fl_Menu_Bar* MakeMenuBar(int x, int y, int width, int height) { return new MenuBar(x, y, width, height); }

int ShortcutOfAcceleratorText(const std::string& text) {
  int modifiers = 0;
  std::size_t start = 0;
  for (;;) {
    std::size_t plus = text.find('+', start);
    // A plus at the very end is the key itself: "Ctrl++" gives Ctrl and the key "+".
    if (plus == std::string::npos || plus + 1 >= text.size()) break;
    std::string modifier = text.substr(start, plus - start);
    if (EqualsIgnoringCase(modifier, "Alt")) modifiers |= FL_ALT;
    else if (EqualsIgnoringCase(modifier, "Ctrl")) modifiers |= FL_CTRL;
    else if (EqualsIgnoringCase(modifier, "Shift")) modifiers |= FL_SHIFT;
    else return 0;
    start = plus + 1;
  }
  std::string key = text.substr(start);
  if (key.size() == 1) return modifiers | FoldCase(key[0]);
  if (key.size() >= 2 && (key[0] == 'F' || key[0] == 'f')) {
    int number = std::atoi(key.c_str() + 1);
    if (number >= 1 && number <= 12) return modifiers | (FL_F + number);
  }
  if (EqualsIgnoringCase(key, "Del")) return modifiers | FL_Delete;
  return 0;
}

namespace {

// Where FLTK's menu bar puts its first item, and the room around each label.
constexpr int kBarInset = 3;
constexpr int kItemPadding = 16;

int ItemWidth(const std::string& text) {
  std::string label = FltkLabel(text.substr(0, text.find('\t')));
  Fl_Menu_Item item{};
  item.text = label.c_str();
  // Must equal the size Append gives the items, or the lines would break at the wrong widths.
  item.labelsize_ = 13;
  return item.measure(nullptr, nullptr) + kItemPadding;
}

// The flat item list's top-level entries: [first, end) of each, its popup included.
std::vector<std::pair<std::size_t, std::size_t>> TopLevelRanges(const std::vector<Fl_Menu_Item>& items) {
  // For a File popup holding Open, then a plain Help, the list is File, Open, null, Help, null,
  // and the result is [0, 3) and [3, 4).
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  int depth = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Fl_Menu_Item& item = items[i];
    if (item.text == nullptr) {
      if (--depth == 0) ranges.back().second = i + 1;
      if (depth < 0) break;  // the list's own end
      continue;
    }
    if (depth == 0) ranges.emplace_back(i, i + 1);
    if (item.flags & FL_SUBMENU) ++depth;
  }
  return ranges;
}

}  // namespace

std::vector<std::size_t> MenuLineStarts(HWND window, int width) {
  std::vector<std::size_t> starts{0};
  Window* core = FindWindowObject(window);
  Menu* menu = core != nullptr ? FindMenu(core->menu) : nullptr;
  if (menu == nullptr) return starts;
  int x = kBarInset;
  std::size_t index = 0;
  for (const MenuItem& item : menu->items) {
    if (item.separator) continue;
    // With a width of 200 and items 80, 80 and 60 wide, x goes 3, 83, 163. The third would reach
    // 163 + 60 - 8 = 215, so it starts a new line at index 2. Separators are not counted, which
    // keeps the indexes in step with TopLevelRanges.
    int itemWidth = ItemWidth(item.text);
    // The room after the label may fall outside; the label itself may not.
    if (index > 0 && x + itemWidth - kItemPadding / 2 > width) {
      starts.push_back(index);
      x = kBarInset;
    }
    x += itemWidth;
    ++index;
  }
  return starts;
}

void ArrangeMenuBar(HWND window, int width) {
  Native* native = NativeOf(window);
  if (native == nullptr || native->menuBar == nullptr || native->window == nullptr) return;
  if (openMenus > 0) {
    StaleMenuBars().insert(window);
    return;
  }
  int lineHeight = GetSystemMetrics(SM_CYMENU);
  std::vector<std::size_t> starts = MenuLineStarts(window, width);
  if (MenuBarHeight(window) == 0) starts.clear();  // full screen: no bar at all
  std::vector<std::pair<std::size_t, std::size_t>> ranges = TopLevelRanges(native->menuItems);
  // The old lines stay alive until the bars use the new ones.
  std::vector<std::vector<Fl_Menu_Item>> oldLines = std::move(native->menuLines);
  native->menuLines.assign(starts.size(), {});
  for (std::size_t line = 0; line < starts.size(); ++line) {
    std::size_t first = starts[line], end = line + 1 < starts.size() ? starts[line + 1] : ranges.size();
    std::vector<Fl_Menu_Item>& items = native->menuLines[line];
    // The line starts come from the core's menu as it is now, the ranges from the items last
    // built; the second test covers a list that is shorter.
    for (std::size_t top = first; top < end && top < ranges.size(); ++top)
      items.insert(items.end(), native->menuItems.begin() + static_cast<std::ptrdiff_t>(ranges[top].first),
                   native->menuItems.begin() + static_cast<std::ptrdiff_t>(ranges[top].second));
    items.push_back(Fl_Menu_Item{});
  }
  // Bars are only added: surplus ones are hidden below and used again when the menu needs more
  // lines.
  while (native->menuBars.size() < std::max<std::size_t>(1, starts.size())) {
    if (native->menuBars.empty()) {
      native->menuBars.push_back(native->menuBar);
      continue;
    }
    native->window->begin();
    Fl_Menu_Bar* bar = MakeMenuBar(0, 0, width, lineHeight);
    native->window->end();
    bar->textsize(native->menuBar->textsize());
    bar->box(native->menuBar->box());
    Remember(bar, window);
    native->menuBars.push_back(bar);
  }
  for (std::size_t line = 0; line < native->menuBars.size(); ++line) {
    Fl_Menu_Bar* bar = native->menuBars[line];
    if (line < starts.size()) {
      bar->menu(native->menuLines[line].data());
      bar->resize(0, static_cast<int>(line) * lineHeight, width, lineHeight);
      bar->show();
    } else {
      // The old lines are freed on return, so a hidden bar must not keep pointing at them.
      bar->menu(nullptr);
      bar->hide();
    }
    bar->redraw();
  }
}

void RebuildMenuBar(HWND window) {
  Native* native = NativeOf(window);
  Window* core = FindWindowObject(window);
  if (native == nullptr || native->menuBar == nullptr || core == nullptr) return;
  if (openMenus > 0) {
    StaleMenuBars().insert(window);
    return;
  }
  // The old items stay alive until the bars use the new ones.
  std::vector<Fl_Menu_Item> oldItems = std::move(native->menuItems);
  // Moving the deque leaves its strings in place, so the old items' text pointers stay valid.
  std::deque<std::string> oldLabels = std::move(native->menuLabels);
  native->menuItems.clear();
  native->menuLabels.clear();
  Append(*native, core->menu);
  native->menuItems.push_back(Fl_Menu_Item{});
  ArrangeMenuBar(window, native->window != nullptr ? native->window->w() : 0);
}

}  // namespace platform::detail::fltk
