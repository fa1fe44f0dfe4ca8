// Dialogs from templates: creation with their controls, WM_INITDIALOG, the
// modal loop of DialogBoxParamA (owner disabled until EndDialog), modeless
// dialogs, and the dialog class's default handling.
#include <algorithm>
#include <memory>

#include "platform/core/controls.h"
#include "platform/core/dialog_units.h"
#include "platform/core/message_queue.h"
#include "platform/core/resource_store.h"
#include "platform/core/ui.h"
#include "platform/core/window_geometry.h"
#include "platform/core/window_table.h"

namespace platform::detail {
namespace {

// The state of the dialog being created, taken by its WM_NCCREATE.
std::unique_ptr<DialogState> pendingDialog;

// Builds a dialog window and its controls from a stored template and runs it either modally or
// modeless. The dialog's state waits in pendingDialog until DefDlgProcA moves it into the window
// at WM_NCCREATE, so the program's procedure is in place from then on. A modal call lends that
// state pointers to its own local flag and result, which EndDialog fills in. DefDlgProcA offers
// each message to the program's procedure first and applies the dialog defaults to what it leaves.
HWND FirstTabStop(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

int DefaultButtonId(HWND dialog) {
  Window* window = FindWindowObject(dialog);
  if (window == nullptr || !window->dialog) return -1;
  // An id set through DM_SETDEFID goes before the button styles. Otherwise the first default push
  // button in child order counts, and -1 means there is none.
  if (window->dialog->defaultId >= 0) return window->dialog->defaultId;
  for (HWND child : ChildWindows(dialog)) {
    Window* control = FindWindowObject(child);
    if (KindOf(*control) == ControlKind::Button && (control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      return control->id;
  }
  return -1;
}

void RestoreFocus(HWND dialog) {
  Window* window = FindWindowObject(dialog);
  if (window == nullptr || !window->dialog) return;
  HWND saved = window->dialog->savedFocus;
  // The remembered control may have been destroyed, hidden or disabled since, so it is checked
  // again before the first tab stop, or the dialog itself, is used instead.
  if (saved != nullptr && IsChild(dialog, saved) && IsWindowEnabled(saved) && IsWindowVisible(saved)) {
    SetFocus(saved);
    return;
  }
  HWND first = FirstTabStop(dialog);
  SetFocus(first != nullptr ? first : dialog);
}

RECT PlaceDialog(const StoredDialog& dialog, HWND owner) {
  // Right and bottom are the sums of two separately converted values, so the size does not depend
  // on how the position rounds.
  RECT rect{DialogUnitsToPixelsX(dialog.x), DialogUnitsToPixelsY(dialog.y),
            DialogUnitsToPixelsX(dialog.x) + DialogUnitsToPixelsX(dialog.cx),
            DialogUnitsToPixelsY(dialog.y) + DialogUnitsToPixelsY(dialog.cy)};
  DWORD style = dialog.style & ~WS_VISIBLE;
  // A window manager's title is not cut short: the dialog grows to its caption.
  if ((style & WS_CAPTION) == WS_CAPTION)
    rect.right = std::max<LONG>(rect.right, rect.left + CurrentUi().CaptionWidth(dialog.caption));
  Window* ownerWindow = FindWindowObject(owner);
  // Centering uses the owner's screen rectangle, or the whole screen without an owner. For an
  // owner from 100 to 500 and a width of 200, left is (100 + 500 - 200) / 2 = 200 and right is
  // 400.
  if (style & DS_CENTER) {
    RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (ownerWindow != nullptr) around = ScreenRectOf(*ownerWindow);
    LONG width = rect.right - rect.left;
    LONG height = rect.bottom - rect.top;
    rect.left = (around.left + around.right - width) / 2;
    rect.top = (around.top + around.bottom - height) / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
  } else if (ownerWindow != nullptr && (style & DS_ABSALIGN) == 0 && (style & WS_CHILD) == 0) {
    // The template position is relative to the owner's client area, unless the dialog is a child
    // or asks for absolute placement.
    POINT origin = ClientOriginOnScreen(*ownerWindow);
    rect.left += origin.x;
    rect.right += origin.x;
    rect.top += origin.y;
    rect.bottom += origin.y;
  }
  // The template gives the client size, so the frame is added last.
  AdjustWindowRectEx(&rect, style, FALSE, dialog.exStyle);
  return rect;
}

bool CreateControls(HWND dialog, const StoredDialog& stored, HINSTANCE instance) {
  for (const StoredControl& control : stored.controls) {
    HWND created = CreateWindowExA(
        control.exStyle, control.className.c_str(), control.text.c_str(), control.style | WS_CHILD | WS_VISIBLE,
        DialogUnitsToPixelsX(control.x), DialogUnitsToPixelsY(control.y), DialogUnitsToPixelsX(control.cx),
        DialogUnitsToPixelsY(control.cy), dialog,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<unsigned int>(control.id))), instance, nullptr);
    if (created == nullptr) return false;
    // The id is stored again straight from the template as an int, since the creation call only
    // carries it as a menu handle.
    if (Window* window = FindWindowObject(created)) window->id = control.id;
  }
  return true;
}

HWND CreateFromResource(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param, bool modal,
                        bool* loopDone, INT_PTR* loopResult) {
  const StoredDialog* stored = FindDialogResource(name);
  if (stored == nullptr) return nullptr;
  RECT rect = PlaceDialog(*stored, owner);
  // There is a single waiting slot. It is emptied at WM_NCCREATE before the program's procedure
  // runs, so that procedure can create another dialog.
  pendingDialog = std::make_unique<DialogState>();
  pendingDialog->proc = proc;
  pendingDialog->modal = modal;
  pendingDialog->loopDone = loopDone;
  pendingDialog->loopResult = loopResult;
  // Created hidden whatever the template says, so the user does not see the controls being added
  // or WM_INITDIALOG changing them.
  DWORD style = stored->style & ~WS_VISIBLE;
  HWND dialog = CreateWindowExA(stored->exStyle, "#32770", stored->caption.c_str(), style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, instance, nullptr);
  // Drops the state if creation failed before the window took it; otherwise the next dialog could
  // pick it up.
  pendingDialog.reset();
  if (dialog == nullptr) return nullptr;
  if (!CreateControls(dialog, *stored, instance)) {
    DestroyWindow(dialog);
    return nullptr;
  }
  HWND first = FirstTabStop(dialog);
  // A nonzero answer asks for the default focus. Zero means the program has placed the focus
  // itself, so it is left alone.
  if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && first != nullptr) {
    // Remembered as well, so that RestoreFocus chooses the same control when the dialog is
    // activated.
    if (Window* window = FindWindowObject(dialog)) window->dialog->savedFocus = first;
    SetFocus(first);
  }
  // Looked up again because the program may have destroyed the dialog during WM_INITDIALOG.
  Window* window = FindWindowObject(dialog);
  if (window == nullptr) return nullptr;
  // A dialog already ended during WM_INITDIALOG stays hidden. Modal ones are shown by
  // DialogBoxParamA.
  if (!modal && (stored->style & WS_VISIBLE) && !window->dialog->ended) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

bool ReturnsValueItself(UINT message) {
  // These messages' results are the dialog procedure's own return value.
  return message == WM_INITDIALOG || (message >= 0x0132 && message <= 0x0138) || message == 0x0037 ||
         message == 0x0039 || message == 0x002E || message == 0x002F;
}

}  // namespace
}  // namespace platform::detail

using namespace platform::detail;

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  HWND ownerTop = TopLevelOf(owner);
  bool done = false;
  INT_PTR result = 0;
  HWND dialog = CreateFromResource(instance, templateName, ownerTop, proc, param, true, &done, &result);
  // The value -1 reports that the dialog could not be created, or was already gone after
  // WM_INITDIALOG.
  if (dialog == nullptr) return -1;
  // Only an owner that was enabled is disabled and later enabled again, so one that was already
  // disabled stays so.
  bool disabledOwner = ownerTop != nullptr && IsWindowEnabled(ownerTop);
  if (disabledOwner) EnableWindow(ownerTop, FALSE);
  // EndDialog may already have been called in WM_INITDIALOG, and then the dialog is never shown.
  if (!done) ShowWindow(dialog, SW_SHOWNORMAL);
  RunModalLoop(dialog, done);
  if (Window* window = FindWindowObject(dialog); window != nullptr && window->dialog) {
    // Both pointers lead to locals of this call. They are cleared before the dialog is destroyed
    // so that its last messages cannot write through them.
    window->dialog->loopDone = nullptr;
    window->dialog->loopResult = nullptr;
  }
  // The owner comes back before the dialog goes, so it takes the activation.
  if (disabledOwner && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  return CreateFromResource(instance, templateName, TopLevelOf(owner), proc, param, false, nullptr, nullptr);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  Window* window = FindWindowObject(dialog);
  if (window == nullptr || !window->dialog) return FALSE;
  DialogState& state = *window->dialog;
  state.ended = true;
  state.result = result;
  // The result is stored before the flag, so it is ready once the loop sees that it is done.
  if (state.loopResult != nullptr) *state.loopResult = result;
  if (state.loopDone != nullptr) *state.loopDone = true;
  // Ending does not destroy the window. DialogBoxParamA does that for a modal dialog, while a
  // modeless one is only hidden and remains for its creator to destroy.
  if (!state.modal) ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = FindWindowObject(dialog);
  if (window == nullptr) return 0;
  if (message == WM_NCCREATE && !window->dialog)
    window->dialog = pendingDialog ? std::move(pendingDialog) : std::make_unique<DialogState>();
  if (window->dialog && window->dialog->proc != nullptr) {
    // Cleared before each call, so a result set for an earlier message is not returned for this
    // one.
    window->dialog->msgResult = 0;
    DLGPROC proc = window->dialog->proc;
    INT_PTR handled = proc(dialog, message, wParam, lParam);
    // The procedure may have destroyed the dialog, so the old pointer must not be used after the
    // call.
    window = FindWindowObject(dialog);
    if (handled) {
      // For most messages a nonzero return only means "handled", and the real result is what was
      // left in msgResult.
      if (ReturnsValueItself(message) || window == nullptr || !window->dialog) return handled;
      return window->dialog->msgResult;
    }
    if (window == nullptr) return 0;
  }
  switch (message) {
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // Closing acts like the cancel button: a disabled one blocks it, while a missing one does
      // not. The dialog itself stays until the program reacts to the command.
      if (cancel == nullptr || IsWindowEnabled(cancel))
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Only a focus inside the dialog is remembered, ready for RestoreFocus at the next
        // activation.
        if (focus != nullptr && IsChild(dialog, focus) && window->dialog) window->dialog->savedFocus = focus;
      } else {
        RestoreFocus(dialog);
      }
      return 0;
    case WM_SETFOCUS: RestoreFocus(dialog); return 0;
    case DM_GETDEFID: {
      int id = DefaultButtonId(dialog);
      // The high word marks a valid answer, since a plain 0 has to mean that there is no default
      // button.
      return id < 0 ? 0 : MAKELPARAM(static_cast<WORD>(id), DC_HASDEFID);
    }
    case DM_SETDEFID: {
      int old = DefaultButtonId(dialog);
      // The old default button loses its heavy style before the new one gets it, so two buttons
      // never keep it. Controls that are not push buttons are left unstyled.
      if (HWND previous = old >= 0 ? GetDlgItem(dialog, old) : nullptr; previous && IsPushButton(previous))
        SendMessageA(previous, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      if (HWND next = GetDlgItem(dialog, static_cast<int>(wParam)); next && IsPushButton(next))
        SendMessageA(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      // Looked up again, because the style messages may have run program code.
      if ((window = FindWindowObject(dialog)) != nullptr && window->dialog)
        window->dialog->defaultId = static_cast<int>(wParam);
      return TRUE;
    }
    case WM_NCDESTROY:
      // Releases the modal loop when the window is destroyed without EndDialog; DialogBoxParamA
      // then returns its initial result, 0.
      if (window->dialog && window->dialog->loopDone != nullptr) *window->dialog->loopDone = true;
      return DefWindowProcA(dialog, message, wParam, lParam);
    default: return DefWindowProcA(dialog, message, wParam, lParam);
  }
}
