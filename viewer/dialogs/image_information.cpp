// Dialog 500 "Image Information": the modeless window with the facts of the
// current picture.
#include "platform/user.h"
#include "renio/view_state.h"
#include "viewer/dialogs/dialog_procedures.h"
#include "viewer/cli/picture_facts.h"
#include "viewer/identifiers.h"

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
