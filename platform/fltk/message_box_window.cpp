// A message box on the desktop: the caption as its title, an icon, the
// text, and the button set of its style. It runs the core's modal loop, so
// timers and other windows' messages go on while it is open.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/backend_seam.h"
#include "platform/fltk/modal_windows.h"
#include "platform/fltk/native.h"
#include "platform/fltk/windows.h"

namespace platform::detail::fltk {
namespace {

struct ButtonSpec {
  const char* label;
  int id;
};

// The buttons in order from left to right. The list is never empty, and its last button is the
// answer when a box without an escape ends unanswered.
std::vector<ButtonSpec> ButtonsOf(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_YESNOCANCEL: return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"&Yes", IDYES}, {"&No", IDNO}};
    case MB_RETRYCANCEL: return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default: return {{"OK", IDOK}};
  }
}

// What Escape and the close box mean; 0 when the box has no way out but its buttons.
int EscapeAnswer(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return 0;
    default: return IDCANCEL;
  }
}

// Shared by the window, its callbacks and the modal loop, which is given done. It must outlive the
// window, which holds a pointer to it.
struct BoxState {
  int answer = 0;
  bool done = false;
  int escape = 0;
};

class BoxWindow : public Fl_Double_Window {
 public:
  BoxWindow(int width, int height, BoxState* state) : Fl_Double_Window(width, height), state_(state) {}
  int handle(int event) override {
    if (event == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
      if (state_->escape != 0) Finish(state_->escape);
      // Taken even when the box has no escape, so FLTK does not go on to its own handling of the
      // key.
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }
  // Hides the window but does not delete it, as this runs inside one of its own events or
  // callbacks; RunDesktopMessageBox owns it.
  void Finish(int answer) {
    state_->answer = answer;
    state_->done = true;
    hide();
  }

 private:
  BoxState* state_;
};

void ButtonChosen(Fl_Widget* widget, void* data) {
  auto* window = static_cast<BoxWindow*>(widget->window());
  window->Finish(static_cast<int>(reinterpret_cast<std::intptr_t>(data)));
}

// Doing nothing keeps the box open: this callback replaces FLTK's default one, which hides the
// window.
void BoxClosed(Fl_Widget* widget, void* data) {
  auto* state = static_cast<BoxState*>(data);
  if (state->escape != 0) static_cast<BoxWindow*>(widget)->Finish(state->escape);
}

// *colour is written only along with a returned text; without an icon it keeps the caller's value.
const char* IconText(UINT style, Fl_Color* colour) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND: *colour = FL_RED; return "X";
    case MB_ICONQUESTION: *colour = FL_BLUE; return "?";
    case MB_ICONEXCLAMATION: *colour = FL_DARK_YELLOW; return "!";
    case MB_ICONASTERISK: *colour = FL_BLUE; return "i";
    default: return nullptr;
  }
}

}  // namespace

int RunDesktopMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  constexpr int kMargin = 12, kIcon = 40, kButtonWidth = 80, kButtonHeight = 25, kTextSize = 14;
  std::vector<ButtonSpec> buttons = ButtonsOf(style);
  Fl_Color iconColour = FL_BLACK;
  const char* iconText = IconText(style, &iconColour);
  std::string label = FltkLabel(text);
  fl_font(FL_HELVETICA, kTextSize);
  // textWidth goes in as the width to wrap at and comes back as the width the wrapped text takes,
  // which may be less.
  int textWidth = 400, textHeight = 0;
  fl_measure(label.c_str(), textWidth, textHeight, 0);
  // Room for the label's own inset, so the measured lines are not wrapped again.
  textWidth = std::max(textWidth + 8, 120);
  int iconSpace = iconText != nullptr ? kIcon + kMargin : 0;
  // Each button but the last has a gap after it: three take 3 * 92 - 12 = 264, so with both
  // margins the box is at least 288 wide. At that width they start at 12, 104 and 196.
  int buttonsWidth = static_cast<int>(buttons.size()) * (kButtonWidth + kMargin) - kMargin;
  int width = std::max({kMargin + iconSpace + textWidth + kMargin, buttonsWidth + 2 * kMargin, TitleWidth(caption)});
  int bodyHeight = std::max(textHeight, iconText != nullptr ? kIcon : 0);
  int height = kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;

  BoxState state;
  state.escape = EscapeAnswer(style);
  // FLTK adds the widgets made from here to end() to this window, which deletes them along with
  // itself.
  auto window = std::make_unique<BoxWindow>(width, height, &state);
  window->copy_label(caption.c_str());
  if (iconText != nullptr) {
    auto* icon = new Fl_Box(FL_THIN_UP_BOX, kMargin, kMargin, kIcon, kIcon, iconText);
    icon->labelfont(FL_HELVETICA_BOLD);
    icon->labelsize(28);
    icon->labelcolor(iconColour);
    icon->color(FL_WHITE);
  }
  auto* message = new Fl_Box(kMargin + iconSpace, kMargin, textWidth, bodyHeight);
  message->copy_label(label.c_str());
  message->labelsize(kTextSize);
  message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  // A box with one button keeps it as the default whatever the style says. The default is a return
  // button, so Enter presses it.
  int defaultIndex = (style & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
  int x = (width - buttonsWidth) / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    int top = height - kMargin - kButtonHeight;
    Fl_Button* button = static_cast<int>(i) == defaultIndex
                            ? new Fl_Return_Button(x, top, kButtonWidth, kButtonHeight, buttons[i].label)
                            : new Fl_Button(x, top, kButtonWidth, kButtonHeight, buttons[i].label);
    button->callback(ButtonChosen, reinterpret_cast<void*>(static_cast<std::intptr_t>(buttons[i].id)));
    x += kButtonWidth + kMargin;
  }
  window->end();
  window->callback(BoxClosed, &state);
  // As a modal window FLTK would hold back events from the program's other windows; non-modal, the
  // box still stays above them.
  window->set_non_modal();
  // The owner may be a control, so its top-level window is looked up; when that is not shown, the
  // box is centred on the screen.
  Native* native = NativeOf(TopLevelOf(owner));
  int left = (Fl::w() - width) / 2, top = (Fl::h() - height) / 2;
  if (native != nullptr && native->window != nullptr && native->window->shown()) {
    left = native->window->x() + (native->window->w() - width) / 2;
    top = native->window->y() + (native->window->h() - height) / 2;
  }
  // Over its owner, but whole on the screen.
  window->position(std::clamp(left, 0, std::max(0, Fl::w() - width)),
                   std::clamp(top, 0, std::max(0, Fl::h() - height)));
  WindowMarks marks;
  marks.dialog = true;
  marks.owner = native != nullptr ? native->window : nullptr;
  marks.closable = state.escape != 0;
  ShowMarked(window.get(), marks);
  RunModalLoop(nullptr, state.done);
  // If the loop ends with done still false, the answer is the escape one, or else the last button:
  // IDNO for a yes/no box.
  if (!state.done) state.answer = state.escape != 0 ? state.escape : buttons.back().id;
  window->hide();
  return state.answer;
}

}  // namespace platform::detail::fltk
