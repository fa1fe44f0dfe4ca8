// The viewer's dialogs.
//
//   Display Options    (100) the show's repetitions and delay
//   Window Options     (200) the scale the next picture is drawn at
//   File List          (300) the list's names, with Delete
//   About Vistrel      (400)
//   Image Information  (500) the modeless window with the facts of the current picture
#include "viewer/dialogs.h"

#include <cstdio>

#include "platform/user.h"
#include "renio/view_state.h"
#include "viewer/cli/picture_facts.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/startup.h"
#include "viewer/state.h"

// --- Dialog 100 "Display Options": the show's repetitions and delay.

namespace {

constexpr int kFieldLimit = 5;

void SetNumber(HWND dialog, int id, int value) {
  char text[20];
  std::snprintf(text, sizeof text, "%d", value);
  SetDlgItemTextA(dialog, id, text);
}

// The first five characters of the field, read as atoi does.
int FieldValue(HWND dialog, int id) {
  char text[kFieldLimit + 1] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return DecimalValue(text);
}

void EnableCountField(HWND dialog, bool enable) { EnableWindow(GetDlgItem(dialog, kRepetitionsField), enable); }

void OpenDisplayOptions(HWND dialog) {
  SendDlgItemMessageA(dialog, kRepetitionsField, EM_LIMITTEXT, kFieldLimit, 0);
  SendDlgItemMessageA(dialog, kDelayField, EM_LIMITTEXT, kFieldLimit, 0);
  bool unlimited = State.Repetitions == -1;
  if (!unlimited) SetNumber(dialog, kRepetitionsField, State.Repetitions);
  EnableCountField(dialog, !unlimited);
  CheckDlgButton(dialog, kUnlimitedButton, unlimited ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kSpecifyButton, unlimited ? BST_UNCHECKED : BST_CHECKED);
  SetNumber(dialog, kDelayField, State.Delay);
}

void AcceptDisplayOptions(HWND dialog) {
  if (IsDlgButtonChecked(dialog, kUnlimitedButton) == BST_CHECKED)
    State.Repetitions = -1;
  else
    State.Repetitions = FieldValue(dialog, kRepetitionsField);
  State.Delay = FieldValue(dialog, kDelayField);
  EndDialog(dialog, 1);
}

void ChooseCountKind(HWND dialog) {
  bool unlimited = IsDlgButtonChecked(dialog, kUnlimitedButton) == BST_CHECKED;
  EnableCountField(dialog, !unlimited);
  CheckDlgButton(dialog, unlimited ? kSpecifyButton : kUnlimitedButton, BST_UNCHECKED);
}

}  // namespace

INT_PTR DisplayOptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    OpenDisplayOptions(dialog);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (static_cast<short>(LOWORD(wParam))) {
    case IDOK:
      AcceptDisplayOptions(dialog);
      return 1;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return 1;
    case kUnlimitedButton:
    case kSpecifyButton:
      ChooseCountKind(dialog);
      return 0;
    default:
      return 0;
  }
}

// --- Dialog 200 "Window Options": the scale the next picture is drawn at.

namespace {

void AcceptWindowOptions(HWND dialog) {
  for (int id = kActualSizeButton; id <= kQuarterSizeButton; ++id) {
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) {
      Scale = id - (kActualSizeButton - 1);
      break;
    }
  }
  EndDialog(dialog, 1);
}

}  // namespace

INT_PTR WindowOptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    CheckRadioButton(dialog, kActualSizeButton, kQuarterSizeButton, kActualSizeButton - 1 + Scale);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  int id = static_cast<short>(LOWORD(wParam));
  if (id == IDOK) {
    AcceptWindowOptions(dialog);
    return 1;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, 0);
    return 1;
  }
  if (id >= kActualSizeButton && id <= kQuarterSizeButton) {
    CheckRadioButton(dialog, kActualSizeButton, kQuarterSizeButton, id);
    return 1;
  }
  return 0;
}

// --- Dialog 300 "File List": the list's names, with Delete.

INT_PTR FileListProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    FillFileListBox(dialog);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (static_cast<short>(LOWORD(wParam))) {
    case IDOK:
    case IDCANCEL:
      EndDialog(dialog, IDOK);
      break;
    case kDeleteButton:
      DeleteSelectedEntry(dialog);
      break;
    default:
      break;  // the list box's notifications among them
  }
  return 1;
}

// --- Dialog 400 "About Vistrel".

INT_PTR AboutProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return 1;
  if (message != WM_COMMAND) return 0;
  int id = static_cast<short>(LOWORD(wParam));
  if (id != IDOK && id != IDCANCEL) return 0;
  EndDialog(dialog, id == IDOK ? 1 : 0);
  return 1;
}

// --- Dialog 500 "Image Information": the modeless window with the facts of the
// current picture.

namespace {

constexpr int kFields[] = {kTypeField, kSizeField, kDepthField, kPlanesField, kPaletteField};

void ClearFields(HWND dialog) {
  for (int id : kFields) SetDlgItemTextA(dialog, id, "");
}

void ShowFacts(HWND dialog, const Picture& picture) {
  PictureFacts facts = DescribePicture(picture);
  SetDlgItemTextA(dialog, kTypeField, facts.type.c_str());
  SetDlgItemTextA(dialog, kSizeField, facts.size.c_str());
  SetDlgItemTextA(dialog, kDepthField, facts.bitsPerPixel.c_str());
  SetDlgItemTextA(dialog, kPlanesField, facts.bitPlanes.c_str());
  SetDlgItemTextA(dialog, kPaletteField, facts.palette.c_str());
}

}  // namespace

INT_PTR ImageInformationProcedure(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      ClearFields(dialog);
      return 1;
    case RefreshMessage:
      // The dialog manager's own WM_USER message shares this number; it finds
      // no picture to show when there is none.
      if (CurrentPicture != nullptr) ShowFacts(dialog, *CurrentPicture);
      return 1;
    case WM_CLOSE:
      DestroyWindow(dialog);
      InfoWindow = nullptr;
      return 1;
    default:
      return 0;
  }
}
