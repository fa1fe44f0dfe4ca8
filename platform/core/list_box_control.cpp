// The LISTBOX class: rows of text with at most one selected. A notifying
// list box tells its parent when the user changes the selection
// (LBN_SELCHANGE) or double-clicks a row (LBN_DBLCLK); the program's own
// LB_SETCURSEL tells nobody.
#include <algorithm>
#include <cstring>

#include "platform/core/controls.h"
#include "platform/core/ui.h"
#include "platform/core/window_table.h"
#include "platform/kernel/ascii_case.h"

namespace platform::detail {
namespace {

constexpr int kRowHeight = 13;
constexpr std::size_t kMostRows = 32767;

int Count(const Window& window) { return static_cast<int>(window.list.items.size()); }

// Counter and last edit belong together: a reader one revision behind can apply lastEdit alone,
// while one further behind has missed edits it does not hold. Callers note the edit before
// ControlChanged, so the backend finds it up to date.
void NoteEdit(Window& window, ListBoxEdit::Kind kind, int index) {
  ++window.list.revision;
  window.list.lastEdit = ListBoxEdit{kind, index};
}

LRESULT Insert(HWND handle, Window& window, int index, const char* text) {
  if (window.list.items.size() >= kMostRows) return LB_ERRSPACE;
  std::string row = text != nullptr ? text : "";
  auto& items = window.list.items;
  // LB_ADDSTRING passes -1 and so appends; any other index outside the rows does the same.
  if (index < 0 || index > Count(window)) index = Count(window);
  // With LBS_SORT the requested index is ignored, even for LB_INSERTSTRING. The search relies on
  // the rows being in order already. Into "apple", "Pear" a new "pear" goes at 2, behind its
  // equal.
  if (window.style & LBS_SORT)  // after the rows that sort with it or before it
    index = static_cast<int>(std::upper_bound(items.begin(), items.end(), row, [](const std::string& a, const std::string& b) {
                               return CompareIgnoringCase(a, b) < 0;
                             }) - items.begin());
  items.insert(items.begin() + index, std::move(row));
  NoteEdit(window, ListBoxEdit::Kind::Inserted, index);
  // Keeps the same row selected when it moves down: with row 2 selected, an insertion at 1 makes
  // it 3. No selection, -1, is below every index and stays.
  if (window.list.selected >= index) ++window.list.selected;
  CurrentUi().ControlChanged(handle);
  return index;
}

LRESULT Delete(HWND handle, Window& window, int index) {
  if (index < 0 || index >= Count(window)) return LB_ERR;
  window.list.items.erase(window.list.items.begin() + index);
  NoteEdit(window, ListBoxEdit::Kind::Deleted, index);
  // Deleting the selected row leaves none selected. Deleting one above it moves the selection up
  // with its row: 3 becomes 2 when row 1 goes.
  if (window.list.selected == index)
    window.list.selected = -1;
  else if (window.list.selected > index)
    --window.list.selected;
  CurrentUi().ControlChanged(handle);
  return Count(window);
}

// A choice of the user: the selection moves and a notifying list box says so.
void UserSelect(HWND handle, int index, bool doubleClick) {
  Window* window = FindWindowObject(handle);
  // Clicks below the last row arrive as an index past the end and change nothing.
  if (window == nullptr || (window->style & WS_DISABLED) || index < 0 || index >= Count(*window)) return;
  window->list.selected = index;
  CurrentUi().ControlChanged(handle);
  if ((window->style & LBS_NOTIFY) == 0) return;
  // Sent even when the row was already selected. The parent's handler may destroy the list box, so
  // from here on only the handle is used. A double click reports LBN_SELCHANGE first and
  // LBN_DBLCLK second.
  NotifyParent(handle, LBN_SELCHANGE);
  if (doubleClick) NotifyParent(handle, LBN_DBLCLK);
}

void MoveSelection(HWND handle, WPARAM key) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || Count(*window) == 0) return;
  int selected = window->list.selected;
  // With nothing selected (-1), both Up and Down choose the first row. At either end the selection
  // stays put, though UserSelect still reports it.
  switch (key) {
    case VK_UP: selected = selected <= 0 ? 0 : selected - 1; break;
    case VK_DOWN: selected = selected < 0 ? 0 : std::min(selected + 1, Count(*window) - 1); break;
    case VK_HOME: selected = 0; break;
    case VK_END: selected = Count(*window) - 1; break;
    default: return;
  }
  UserSelect(handle, selected, false);
}

}  // namespace

LRESULT ListBoxProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING: return Insert(handle, *window, -1, reinterpret_cast<const char*>(lParam));
    case LB_INSERTSTRING:
      return Insert(handle, *window, static_cast<int>(wParam), reinterpret_cast<const char*>(lParam));
    case LB_DELETESTRING: return Delete(handle, *window, static_cast<int>(wParam));
    case LB_RESETCONTENT:
      window->list.items.clear();
      // Replaced tells a reader that the rows as a whole are gone, so the index has no meaning
      // here.
      NoteEdit(*window, ListBoxEdit::Kind::Replaced, 0);
      window->list.selected = -1;
      CurrentUi().ControlChanged(handle);
      return 0;
    case LB_SETCURSEL: {
      int index = static_cast<int>(wParam);
      // -1 is allowed and clears the selection. The answer is then LB_ERR although the call did
      // its work, so that value alone does not show a failure.
      if (index < -1 || index >= Count(*window)) return LB_ERR;
      window->list.selected = index;
      CurrentUi().ControlChanged(handle);
      return index < 0 ? LB_ERR : index;
    }
    // Without a selection this is -1, the value of LB_ERR.
    case LB_GETCURSEL: return window->list.selected;
    case LB_GETCOUNT: return Count(*window);
    case LB_GETTEXTLEN: {
      int index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(*window)) return LB_ERR;
      return static_cast<LRESULT>(window->list.items[static_cast<std::size_t>(index)].size());
    }
    case LB_GETTEXT: {
      int index = static_cast<int>(wParam);
      char* out = reinterpret_cast<char*>(lParam);
      if (index < 0 || index >= Count(*window) || out == nullptr) return LB_ERR;
      // As on the platform, the buffer must hold the whole row (LB_GETTEXTLEN + 1).
      const std::string& row = window->list.items[static_cast<std::size_t>(index)];
      // The copy includes the closing zero, but the returned length does not.
      std::memcpy(out, row.c_str(), row.size() + 1);
      return static_cast<LRESULT>(row.size());
    }
    case kMsgUserSelect: UserSelect(handle, static_cast<int>(wParam), lParam != 0); return 0;
    case WM_KEYDOWN: MoveSelection(handle, wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (window->style & WS_DISABLED) return 0;
      // Taking the focus can run the program's own handlers, so UserSelect is given the handle and
      // looks the window up again.
      SetFocus(handle);
      // Rows are counted from the top of the control without a scroll offset: y = 30 is row 30 /
      // 13 = 2.
      UserSelect(handle, GET_Y_LPARAM(lParam) / kRowHeight, message == WM_LBUTTONDBLCLK);
      return 0;
    default: return DefWindowProcA(handle, message, wParam, lParam);
  }
}

}  // namespace platform::detail
