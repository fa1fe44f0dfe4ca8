// The EDIT class: one line of text with a selection, typed into through
// WM_CHAR; EM_LIMITTEXT limits what the user can type, and every change of
// the text is announced with EN_CHANGE.
#include <algorithm>

#include "platform/core/controls.h"
#include "platform/core/ui.h"
#include "platform/core/window_table.h"

namespace platform::detail {
namespace {

constexpr std::size_t kDefaultLimit = 30000;
constexpr std::size_t kLargestLimit = 0x7FFFFFFE;

// Restores selStart <= selEnd <= text length, which the other functions need before they subtract
// or index, because the text can change without the selection following. With 5 characters, a
// start of 7 and an end of 2 become 5 and 2 and are then swapped to 2 and 5.
void ClampSelection(Window& window) {
  std::size_t length = window.text.size();
  window.edit.selStart = std::min(window.edit.selStart, length);
  window.edit.selEnd = std::min(window.edit.selEnd, length);
  if (window.edit.selStart > window.edit.selEnd) std::swap(window.edit.selStart, window.edit.selEnd);
}

// Leaves an empty selection. A position past the end is pulled back, so callers may pass caret + 1
// unchecked.
void SetCaret(Window& window, std::size_t position) {
  window.edit.selStart = window.edit.selEnd = std::min(position, window.text.size());
}

void Changed(HWND handle) {
  CurrentUi().ControlChanged(handle);
  NotifyParent(handle, EN_CHANGE);
}

// Replaces the selection by the text, as typing does; false when the limit
// leaves no room.
bool ReplaceSelection(HWND handle, const std::string& inserted, bool limited) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return false;
  ClampSelection(*window);
  std::size_t removed = window->edit.selEnd - window->edit.selStart;
  std::size_t kept = window->text.size() - removed;
  std::string text = inserted;
  if (limited) {
    // The text may already be longer than the limit, since only typing is held to it; the
    // comparison keeps the unsigned subtraction from wrapping. With a limit of 10 and 8 characters
    // kept, 2 of 5 inserted ones go in.
    std::size_t room = window->edit.limit > kept ? window->edit.limit - kept : 0;
    if (room == 0 && !inserted.empty()) return false;
    if (text.size() > room) text.resize(room);
  }
  window->text.replace(window->edit.selStart, removed, text);
  // selStart has not moved, so the caret lands behind the new text: "abcdef" with 2 to 4 selected
  // and "X" typed becomes "abXef" with the caret at 3.
  SetCaret(*window, window->edit.selStart + text.size());
  CurrentUi().WindowTextChanged(handle);
  // The parent hears of the change last, when text and caret are final. Its handler may alter or
  // destroy the control, so window is not used after this.
  Changed(handle);
  return true;
}

void TypeCharacter(HWND handle, char character) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || (window->style & (ES_READONLY | WS_DISABLED))) return;
  ClampSelection(*window);
  if (character == '\b') {
    // With nothing selected, backspace first selects the character before the caret: in "abc" with
    // the caret at 2 it removes "b". At the start of the text there is nothing to remove and no
    // EN_CHANGE.
    if (window->edit.selStart == window->edit.selEnd) {
      if (window->edit.selStart == 0) return;
      --window->edit.selStart;
    }
    ReplaceSelection(handle, "", false);
    return;
  }
  // The cast keeps bytes from 128 up as text; where char is signed they would be negative and be
  // dropped as control characters.
  if (static_cast<unsigned char>(character) < 32 || character == 127) return;
  ReplaceSelection(handle, std::string(1, character), true);
}

void PressKey(HWND handle, WPARAM key) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  ClampSelection(*window);
  std::size_t caret = window->edit.selEnd;
  switch (key) {
    // Left counts from the start of the selection and Right from its end: with 2 to 5 selected
    // they lead to 1 and 6, if the text is that long.
    case VK_LEFT: SetCaret(*window, window->edit.selStart > 0 ? window->edit.selStart - 1 : 0); break;
    case VK_RIGHT: SetCaret(*window, caret + 1); break;
    case VK_HOME: SetCaret(*window, 0); break;
    case VK_END: SetCaret(*window, window->text.size()); break;
    case VK_DELETE:
      if ((window->style & ES_READONLY) == 0) {
        if (window->edit.selStart == window->edit.selEnd) window->edit.selEnd = std::min(caret + 1, window->text.size());
        // At the end of the text the selection is still empty here, so nothing is replaced and no
        // EN_CHANGE is sent.
        if (window->edit.selEnd > window->edit.selStart) ReplaceSelection(handle, "", false);
      }
      break;
    default: break;
  }
}

}  // namespace

LRESULT EditProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  switch (message) {
    case WM_CREATE: window->edit.limit = kDefaultLimit; return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
      DefWindowProcA(handle, message, wParam, lParam);
      // The window is looked up again because the default handling may have run code that
      // destroyed it.
      if ((window = FindWindowObject(handle)) == nullptr) return TRUE;
      SetCaret(*window, 0);
      // Text set before creation is complete is not announced to the parent.
      if (window->created) Changed(handle);
      return TRUE;
    }
    case WM_CHAR: TypeCharacter(handle, static_cast<char>(wParam)); return 0;
    case WM_KEYDOWN: PressKey(handle, wParam); return 0;
    case kMsgUserText:
      // The screen already changed the text; the program hears of it here.
      SetCaret(*window, window->text.size());
      NotifyParent(handle, EN_CHANGE);
      return 0;
    case EM_LIMITTEXT:
      // Zero asks for the largest limit. Text already longer than a new limit is not cut.
      window->edit.limit = wParam == 0 ? kLargestLimit : std::min<std::size_t>(wParam, kLargestLimit);
      CurrentUi().ControlChanged(handle);
      return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(window->edit.limit);
    case EM_SETSEL: {
      // Going through int makes 0xFFFFFFFF read as -1. A negative start drops the selection and
      // leaves the caret at its end; a negative end means the end of the text, so 0 and -1 select
      // everything.
      long start = static_cast<long>(static_cast<int>(wParam));
      long end = static_cast<long>(static_cast<int>(lParam));
      std::size_t length = window->text.size();
      if (start < 0) {
        SetCaret(*window, window->edit.selEnd);
        return 0;
      }
      window->edit.selStart = std::min<std::size_t>(static_cast<std::size_t>(start), length);
      window->edit.selEnd = end < 0 ? length : std::min<std::size_t>(static_cast<std::size_t>(end), length);
      // Puts ends given in reverse into order: 5 and 2 select 2 to 5.
      ClampSelection(*window);
      return 0;
    }
    case EM_GETSEL: {
      ClampSelection(*window);
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(window->edit.selStart);
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(window->edit.selEnd);
      // The result has 16 bits for each end, so larger positions are complete only through the two
      // pointers.
      return MAKELPARAM(static_cast<WORD>(window->edit.selStart), static_cast<WORD>(window->edit.selEnd));
    }
    case EM_REPLACESEL: {
      const char* text = reinterpret_cast<const char*>(lParam);
      // Neither the typing limit nor ES_READONLY holds here. A null text removes the selection.
      ReplaceSelection(handle, text != nullptr ? text : "", false);
      return 0;
    }
    case WM_SETFOCUS: NotifyParent(handle, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(handle, EN_KILLFOCUS); return 0;
    case WM_LBUTTONDOWN:
      if ((window->style & WS_DISABLED) == 0) SetFocus(handle);
      return 0;
    default: return DefWindowProcA(handle, message, wParam, lParam);
  }
}

}  // namespace platform::detail
