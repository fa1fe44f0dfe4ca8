// Reaching a dialog's controls by id: texts, numbers, check states.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/core/dialog_units.h"
#include "platform/core/window_table.h"

using namespace platform::detail;

// Finds a dialog's control by id and works on it through ordinary window messages and text calls.
// The lookup takes direct children only, and the first match wins when ids repeat. The other calls
// build on it and answer a missing control with FALSE or 0, so a 0 can also be a real value.
// Numbers travel as decimal text through the text calls.
HWND GetDlgItem(HWND dialog, int id) {
  for (HWND child : ChildWindows(dialog))
    if (FindWindowObject(child)->id == id) return child;
  return nullptr;
}

int GetDlgCtrlID(HWND control) {
  Window* window = FindWindowObject(control);
  // A top-level window has no control id, so it gives 0 like an unknown handle.
  return window != nullptr && !IsTopLevel(*window) ? window->id : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SetWindowTextA(control, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR out, int outSize) {
  // Emptied first, so the caller has a valid string even when the control is missing.
  if (out != nullptr && outSize > 0) out[0] = '\0';
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return 0;
  return static_cast<UINT>(GetWindowTextA(control, out, outSize));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The longest result, "-2147483648", needs 12 bytes with its terminator.
  char text[16];
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, "%u", value);
  return SetDlgItemTextA(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  char text[64];
  // Set to FALSE up front so that each early return reports failure; it is the only way to tell a
  // real 0 from an error.
  if (translated != nullptr) *translated = FALSE;
  if (GetDlgItemTextA(dialog, id, text, sizeof text) == 0) return 0;
  const char* start = text;
  while (*start == ' ') ++start;
  char* end = nullptr;
  long long value = std::strtoll(start, &end, 10);
  while (end != nullptr && *end == ' ') ++end;
  // The whole text must be one number, with spaces allowed around it. " 42 " gives 42, while "42x"
  // and an empty text fail. "4294967295" passes only as unsigned and "-1" only as signed, returned
  // as 4294967295. strtoll clamps a number too long for 64 bits, which then fails the range check.
  bool valid = end != start && end != nullptr && *end == '\0' && (isSigned || (*start != '-')) &&
               value >= (isSigned ? INT32_MIN : 0) && value <= (isSigned ? INT32_MAX : UINT32_MAX);
  if (!valid) return 0;
  if (translated != nullptr) *translated = TRUE;
  return static_cast<UINT>(value);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return FALSE;
  SendMessageA(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  if (FindWindowObject(dialog) == nullptr || firstId > lastId) return FALSE;
  // Each control with an id in the range gets a message, so checking one clears the others. A
  // checkId outside the range clears them all.
  for (HWND control : ChildWindows(dialog)) {
    Window* window = FindWindowObject(control);
    if (window == nullptr || window->id < firstId || window->id > lastId) continue;
    SendMessageA(control, BM_SETCHECK, window->id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  if (FindWindowObject(dialog) == nullptr || rect == nullptr) return FALSE;
  rect->left = DialogUnitsToPixelsX(rect->left);
  rect->right = DialogUnitsToPixelsX(rect->right);
  rect->top = DialogUnitsToPixelsY(rect->top);
  rect->bottom = DialogUnitsToPixelsY(rect->bottom);
  return TRUE;
}

LONG GetDialogBaseUnits() { return MAKELPARAM(kDialogBaseX, kDialogBaseY); }
