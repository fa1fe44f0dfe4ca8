// System metrics and the work area. Every frame is one pixel wide and the caption includes the
// top frame line, so a window of client size w x h with a caption and a menu
// bar is w + 2 * SM_CXBORDER wide and h + SM_CYCAPTION + SM_CYMENU +
// SM_CYBORDER high, as the non-client frame of every window is computed.
#include "platform/core/ui.h"
#include "platform/user.h"

namespace {

constexpr int kBorder = 1;
constexpr int kCaption = 20;
constexpr int kMenuBar = 20;

}  // namespace

int GetSystemMetrics(int index) {
  int width = 0;
  int height = 0;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      platform::detail::CurrentUi().ScreenSize(&width, &height);
      return index == SM_CXSCREEN ? width : width - 2 * kBorder;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
      platform::detail::CurrentUi().ScreenSize(&width, &height);
      return index == SM_CYSCREEN ? height : height - kCaption - kBorder;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return kBorder;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return kMenuBar;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return kCaption + 2 * kBorder;
    default: return 0;
  }
}

BOOL SystemParametersInfoA(UINT action, UINT, void* param, UINT) {
  if (action != SPI_GETWORKAREA || param == nullptr) return FALSE;
  *static_cast<RECT*>(param) = platform::detail::CurrentUi().WorkArea();
  return TRUE;
}
