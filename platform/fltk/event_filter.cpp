#include "platform/fltk/event_filter.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser_.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Window.H>

#include "platform/core/backend_seam.h"
#include "platform/fltk/key_map.h"
#include "platform/fltk/native.h"

namespace platform::detail::fltk {
namespace {

Fl_Widget* lastFocus = nullptr;

bool IsInputEvent(int event) {
  return event == FL_PUSH || event == FL_RELEASE || event == FL_KEYBOARD || event == FL_SHORTCUT ||
         event == FL_MOUSEWHEEL || event == FL_DND_ENTER || event == FL_DND_DRAG || event == FL_DND_RELEASE ||
         event == FL_PASTE;
}

// Keys the dialog manager handles; the rest a focused field or list takes itself.
bool DialogKey(HWND dialog) {
  char character = 0;
  UINT key = VirtualKeyOfEvent(&character);
  if (key == 0 || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return false;
  bool alt = Fl::event_state(FL_ALT) != 0;
  bool shift = Fl::event_state(FL_SHIFT) != 0;
  bool control = Fl::event_state(FL_CTRL) != 0;
  Fl_Widget* focus = Fl::focus();
  bool takesText = dynamic_cast<Fl_Input_*>(focus) != nullptr || dynamic_cast<Fl_Browser_*>(focus) != nullptr;
  bool take = key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || (alt && key >= '0' && key <= 'Z');
  if (!take && !takesText && !control) take = true;
  if (!take) return false;
  if (alt && key >= 'A' && key <= 'Z') character = static_cast<char>(key - 'A' + 'a');
  PostKeyPress(KeyboardTarget(dialog), key, character, shift, alt);
  return true;
}

// Keys of a program window go to its procedure (or the focus inside it),
// before FLTK's own handling could take Escape for closing the window or
// leave them with no widget: all but alt combinations, which belong to the
// menu bar, keys to an open menu, and what a text field or list that has the
// focus takes itself.
bool ProgramWindowKey(HWND window) {
  // An open menu has the keyboard.
  if (Fl::event_state(FL_ALT) || Fl::grab() != nullptr) return false;
  Fl_Widget* focus = Fl::focus();
  if (dynamic_cast<Fl_Input_*>(focus) != nullptr || dynamic_cast<Fl_Browser_*>(focus) != nullptr) return false;
  char character = 0;
  UINT key = VirtualKeyOfEvent(&character);
  if (key == 0) return false;
  PostKeyPress(KeyboardTarget(window), key, character, false, false);
  return true;
}

// The user put the focus somewhere on the screen: the core hears of it.
void FollowFocus() {
  Fl_Widget* focus = Fl::focus();
  if (focus == lastFocus) return;
  lastFocus = focus;
  HWND window = HandleOf(focus);
  if (window != nullptr && window != GetFocus()) PostMessageA(window, kMsgUserFocus, 0, 0);
}

// Drops on a window that takes files are taken even while it is disabled:
// the core keeps them for it, and the drag source gets its answer at once.
bool IsDropOnFileWindow(int event, const Window& window) {
  bool drop = event == FL_DND_ENTER || event == FL_DND_DRAG || event == FL_DND_LEAVE || event == FL_DND_RELEASE ||
              event == FL_PASTE;
  return drop && (window.exStyle & WS_EX_ACCEPTFILES) != 0;
}

int Filter(int event, Fl_Window* target) {
  HWND handle = HandleOf(target);
  Window* window = FindWindowObject(handle);
  if (window != nullptr && IsInputEvent(event) && (window->style & WS_DISABLED) && !IsDropOnFileWindow(event, *window))
    return 1;
  if (window != nullptr && event == FL_KEYBOARD && KindOf(*window) == ControlKind::Dialog && DialogKey(handle))
    return 1;
  if (window != nullptr && event == FL_KEYBOARD && KindOf(*window) != ControlKind::Dialog && IsTopLevel(*window) &&
      ProgramWindowKey(handle))
    return 1;
  if (window != nullptr && event == FL_PUSH && GetActiveWindow() != handle)
    PostMessageA(handle, kMsgUserActivate, 0, 0);
  int result = Fl::handle_(event, target);
  if (window != nullptr && (event == FL_PUSH || event == FL_RELEASE || event == FL_KEYBOARD)) FollowFocus();
  return result;
}

}  // namespace

void InstallEventFilter() { Fl::event_dispatch(Filter); }

}  // namespace platform::detail::fltk
