// The dialog keys: Tab and Shift+Tab through the tab stops, arrows within a
// group, Enter for the default (or focused) push button, Escape as the
// command IDCANCEL, and mnemonics (Alt+letter, or the letter alone when the
// focused control takes no characters).
#include "platform/core/controls.h"
#include "platform/core/window_table.h"

namespace platform::detail {
namespace {

// Turns key messages into dialog actions before they reach the focused control. IsDialogMessageA
// passes key presses to HandleKey and characters to HandleCharacter; both first ask the target,
// through WM_GETDLGCODE, which keys it wants for itself. What they decline is translated and
// dispatched as usual. Moves of the focus rest on the order of the child list and on the
// WS_TABSTOP and WS_GROUP styles, and a hidden or disabled control is passed over.
bool CanTakeFocus(HWND handle) { return IsWindowVisible(handle) && IsWindowEnabled(handle); }

HWND FocusWithin(HWND dialog) {
  HWND focus = GetFocus();
  return focus != nullptr && IsChild(dialog, focus) ? focus : nullptr;
}

// The dialog's own control that holds the window (a control's child counts as the control).
HWND ControlOf(HWND dialog, HWND handle) {
  // Climbs the parent chain until a window sits directly under the dialog. The loop ends with null
  // when the chain runs out, as for a window outside the dialog.
  for (Window* window = FindWindowObject(handle); window != nullptr; window = FindWindowObject(window->parent))
    if (window->parent == dialog) return window->handle;
  return nullptr;
}

void FocusControl(HWND control) {
  SetFocus(control);
  // Controls that report DLGC_HASSETSEL get their whole text selected (0 to -1), so typing
  // replaces it.
  if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
}

void DefaultAction(HWND dialog) {
  HWND focus = FocusWithin(dialog);
  // A focused push button wins over the dialog's default.
  if (focus != nullptr && IsPushButton(focus)) {
    ClickButton(focus);
    return;
  }
  LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  // The reply holds the id in its low word and counts only if the high word is DC_HASDEFID.
  // Otherwise IDOK is used, and the command is sent even if the dialog has no such button.
  int id = HIWORD(static_cast<UINT_PTR>(defaultId)) == DC_HASDEFID ? LOWORD(static_cast<UINT_PTR>(defaultId)) : IDOK;
  HWND button = GetDlgItem(dialog, id);
  if (button != nullptr && !CanTakeFocus(button)) return;  // a disabled default does nothing
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void CancelAction(HWND dialog) {
  // Sent whether or not a cancel button exists; without one the control handle in the message is
  // null.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
}

bool TakesMnemonic(const Window& window) {
  ControlKind kind = KindOf(window);
  if (kind == ControlKind::Button) return true;
  // A static showing an icon has no readable text, and with SS_NOPREFIX an ampersand is plain
  // text, so neither has a mnemonic.
  return kind == ControlKind::Static && (window.style & SS_TYPEMASK) != SS_ICON && (window.style & SS_NOPREFIX) == 0;
}

HWND FindMnemonic(HWND dialog, char letter) {
  // Folded to lower case so that Shift and Caps Lock do not matter for A to Z.
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  std::vector<HWND> controls = ChildWindows(dialog);
  if (controls.empty()) return nullptr;
  // The focus may be on a child inside a control, so it is mapped to the dialog's own control
  // before the list is searched.
  HWND focus = ControlOf(dialog, GetFocus());
  std::size_t start = 0;
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (controls[i] == focus) start = i + 1;
  for (std::size_t step = 0; step < controls.size(); ++step) {
    // The search begins after the focused control and wraps, so controls sharing a letter take
    // turns. With 4 controls and the focus at index 1, the order is 2, 3, 0, 1.
    HWND candidate = controls[(start + step) % controls.size()];
    Window* window = FindWindowObject(candidate);
    if (!TakesMnemonic(*window) || !CanTakeFocus(candidate)) continue;
    if (MnemonicOf(window->text.c_str()) == letter) return candidate;
  }
  return nullptr;
}

void ActivateMnemonic(HWND dialog, HWND control) {
  Window* window = FindWindowObject(control);
  // Group boxes are buttons by class but act as labels here, so they are not clicked.
  bool label = KindOf(*window) == ControlKind::Static ||
               (KindOf(*window) == ControlKind::Button && (window->style & BS_TYPEMASK) == BS_GROUPBOX);
  if (!label) {
    ClickButton(control);
    return;
  }
  // A label hands the focus to the next control that can take it.
  std::vector<HWND> controls = ChildWindows(dialog);
  // The search runs forward from the label without wrapping and passes over other labels and group
  // boxes. If nothing follows that can take the focus, it stays where it is.
  bool after = false;
  for (HWND candidate : controls) {
    if (candidate == control) {
      after = true;
      continue;
    }
    if (!after || !CanTakeFocus(candidate)) continue;
    Window* next = FindWindowObject(candidate);
    if (KindOf(*next) == ControlKind::Static) continue;
    if (KindOf(*next) == ControlKind::Button && (next->style & BS_TYPEMASK) == BS_GROUPBOX) continue;
    FocusControl(candidate);
    return;
  }
}

bool HandleKey(HWND dialog, const MSG& msg) {
  // The message itself goes along with the query, so a control can answer for this one key.
  LRESULT code = SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  if (code & DLGC_WANTALLKEYS) return false;
  switch (msg.wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      HWND next = GetNextDlgTabItem(dialog, FocusWithin(dialog), GetKeyState(VK_SHIFT) < 0);
      if (next != nullptr) FocusControl(next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      HWND focus = FocusWithin(dialog);
      // With no focus inside the dialog there is no group to move in; the key is still used up.
      if (focus == nullptr) return true;
      HWND next = GetNextDlgGroupItem(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
      if (next == nullptr || next == focus) return true;
      Window* window = FindWindowObject(next);
      // Moving onto an automatic radio button clicks it, so the choice follows the arrows. Other
      // controls only get the focus.
      if (KindOf(*window) == ControlKind::Button && (window->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        ClickButton(next);
      else
        FocusControl(next);
      return true;
    }
    case VK_RETURN: DefaultAction(dialog); return true;
    case VK_ESCAPE: CancelAction(dialog); return true;
    default: return false;
  }
}

bool HandleCharacter(HWND dialog, const MSG& msg, bool alt) {
  char letter = static_cast<char>(msg.wParam);
  LRESULT code = SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  // With Alt held the control's wishes are ignored, so a mnemonic works even from a text field
  // that takes characters.
  if (!alt) {
    if (code & DLGC_WANTALLKEYS) return false;
    // The keys themselves were handled as WM_KEYDOWN; their characters go nowhere.
    if (letter == '\t' || letter == '\r' || letter == 27) return true;
    if (code & DLGC_WANTCHARS) return false;
  }
  HWND control = FindMnemonic(dialog, letter);
  if (control == nullptr) return false;
  ActivateMnemonic(dialog, control);
  return true;
}

}  // namespace
}  // namespace platform::detail

using namespace platform::detail;

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
  // FALSE leaves the message to the caller's loop. Once past this check the message has been dealt
  // with here, so the caller must not dispatch it again.
  if (msg == nullptr || FindWindowObject(dialog) == nullptr || msg->hwnd == nullptr ||
      !IsDescendantOrSelf(dialog, msg->hwnd))
    return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
      if (HandleKey(dialog, *msg)) return TRUE;
      break;
    case WM_CHAR:
      if (HandleCharacter(dialog, *msg, false)) return TRUE;
      break;
    case WM_SYSCHAR:
      if (HandleCharacter(dialog, *msg, true)) return TRUE;
      break;
    default: break;
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> controls = ChildWindows(dialog);
  std::size_t count = controls.size();
  if (count == 0) return nullptr;
  std::size_t start = previous ? count - 1 : 0;
  bool found = false;
  // A control that is not a direct child is not found, and the search then starts at the first or,
  // going back, the last control.
  for (std::size_t i = 0; i < count && control != nullptr; ++i) {
    if (controls[i] == control) {
      start = previous ? (i + count - 1) % count : (i + 1) % count;
      found = true;
    }
  }
  for (std::size_t step = 0; step < count; ++step) {
    // Adding count before subtracting keeps the unsigned index from wrapping below zero. With 5
    // controls, going back from index 0 starts at 4, then tries 3. The control itself comes last,
    // so a lone tab stop returns itself.
    std::size_t index = previous ? (start + count - step) % count : (start + step) % count;
    HWND candidate = controls[index];
    Window* window = FindWindowObject(candidate);
    if ((window->style & WS_TABSTOP) && CanTakeFocus(candidate)) return candidate;
  }
  return found ? control : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> controls = ChildWindows(dialog);
  std::size_t self = controls.size();
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (controls[i] == control) self = i;
  if (self == controls.size()) return nullptr;
  // A group runs from the nearest WS_GROUP control at or before this one up to the next one that
  // has the style, or to the ends of the list.
  std::size_t first = self;
  while (first > 0 && (FindWindowObject(controls[first])->style & WS_GROUP) == 0) --first;
  std::size_t end = self + 1;
  while (end < controls.size() && (FindWindowObject(controls[end])->style & WS_GROUP) == 0) ++end;
  std::size_t size = end - first;
  for (std::size_t step = 1; step < size; ++step) {
    // Steps wrap within the group only. In a group at indexes 2 to 4, going forward from 4 gives
    // (2 + 1) % 3 = 0, index 2; going back from 2 gives (0 + 3 - 1) % 3 = 2, index 4.
    std::size_t offset = previous ? (self - first + size - step) % size : (self - first + step) % size;
    HWND candidate = controls[first + offset];
    if (CanTakeFocus(candidate)) return candidate;
  }
  return control;
}
