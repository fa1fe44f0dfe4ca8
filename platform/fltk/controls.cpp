#include "platform/fltk/controls.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include "platform/core/backend_seam.h"
#include "platform/fltk/dialog_font.h"
#include "platform/fltk/native.h"
#include "platform/resources.h"

namespace platform::detail::fltk {
namespace {

// A label that underlines its mnemonic, as the platform's labels do, and
// uses its whole rectangle: FLTK's inset of left and right aligned labels
// would take away room the template gave the text.
class Label : public Fl_Box {
 public:
  Label(int x, int y, int width, int height, bool mnemonic) : Fl_Box(x, y, width, height) {
    if (mnemonic) set_flag(SHORTCUT_LABEL);
  }
  void draw() override {
    draw_box();
    draw_label(x(), y(), w(), h());
  }
};

// A group box: an etched frame with its label set into the top edge.
class GroupFrame : public Fl_Widget {
 public:
  GroupFrame(int x, int y, int width, int height) : Fl_Widget(x, y, width, height) { set_flag(SHORTCUT_LABEL); }
  void draw() override {
    int middle = y() + labelsize() / 2;
    draw_box(FL_ENGRAVED_FRAME, x(), middle, w(), h() - (middle - y()), color());
    if (label() == nullptr || *label() == '\0') return;
    fl_font(labelfont(), labelsize());
    int textWidth = 0, textHeight = 0;
    fl_measure(label(), textWidth, textHeight, 0);
    fl_color(parent() != nullptr ? parent()->color() : FL_BACKGROUND_COLOR);
    fl_rectf(x() + 6, y(), textWidth + 4, labelsize() + 2);
    draw_label(x() + 8, y(), textWidth, labelsize() + 2, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  }
};

// The default push button: the platform marks it with a dark outline; FLTK's
// return button would draw an arrow into the room of the button's text.
class DefaultButton : public Fl_Button {
 public:
  DefaultButton(int x, int y, int width, int height) : Fl_Button(x, y, width, height) {}
  void draw() override {
    Fl_Button::draw();
    fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
    fl_rect(x(), y(), w(), h());
  }
};

void Clicked(Fl_Widget* widget, void*) {
  HWND control = HandleOf(widget);
  if (control != nullptr) PostMessageA(control, BM_CLICK, 0, 0);
}

void Typed(Fl_Widget* widget, void*) {
  HWND control = HandleOf(widget);
  if (control != nullptr) TakeTypedText(control, static_cast<Fl_Input*>(widget)->value());
}

void Selected(Fl_Widget* widget, void*) {
  HWND control = HandleOf(widget);
  auto* browser = static_cast<Fl_Hold_Browser*>(widget);
  int row = browser->value();
  if (control == nullptr || row <= 0) return;
  PostMessageA(control, kMsgUserSelect, static_cast<WPARAM>(row - 1), Fl::event_clicks() > 0 ? 1 : 0);
}

Fl_Widget* MakeButton(const Window& control, int x, int y, int width, int height) {
  switch (control.style & BS_TYPEMASK) {
    case BS_GROUPBOX: return new GroupFrame(x, y, width, height);
    case BS_DEFPUSHBUTTON: return new DefaultButton(x, y, width, height);
    case BS_AUTORADIOBUTTON:
    case BS_RADIOBUTTON: {
      auto* button = new Fl_Round_Button(x, y, width, height);
      button->type(FL_NORMAL_BUTTON);  // the core keeps the check
      return button;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: {
      auto* button = new Fl_Check_Button(x, y, width, height);
      button->type(FL_NORMAL_BUTTON);
      return button;
    }
    default: return new Fl_Button(x, y, width, height);
  }
}

Fl_Widget* MakeWidget(const Window& control, int x, int y, int width, int height) {
  switch (KindOf(control)) {
    case ControlKind::Button: {
      Fl_Widget* widget = MakeButton(control, x, y, width, height);
      if ((control.style & BS_TYPEMASK) != BS_GROUPBOX) widget->callback(Clicked);
      return widget;
    }
    case ControlKind::Edit: {
      auto* input = new Fl_Input(x, y, width, height);
      input->when(FL_WHEN_CHANGED);
      input->callback(Typed);
      input->textsize(DialogTextSize());
      return input;
    }
    case ControlKind::ListBox: {
      auto* browser = new Fl_Hold_Browser(x, y, width, height);
      browser->format_char(0);
      browser->textsize(DialogTextSize());
      browser->when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
      browser->callback(Selected);
      return browser;
    }
    case ControlKind::Static: {
      auto* label = new Label(x, y, width, height, (control.style & SS_NOPREFIX) == 0);
      DWORD type = control.style & SS_TYPEMASK;
      Fl_Align align = FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP | FL_ALIGN_CLIP;
      align |= type == SS_CENTER ? 0 : type == SS_RIGHT ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT;
      label->align(align);
      return label;
    }
    default: return nullptr;
  }
}

// An icon control shows the icon resource its text names, at the size that fits best.
void ShowIcon(Native& native, const Window& control) {
  const StoredIcon* icon = FindIconResource(control.text.c_str());
  if (icon == nullptr || icon->images.empty()) return;
  const StoredIconImage* chosen = &icon->images.front();
  for (const StoredIconImage& image : icon->images)
    if (image.width <= 32 && (chosen->width > 32 || image.width > chosen->width)) chosen = &image;
  native.image = std::make_unique<Fl_RGB_Image>(chosen->rgba.data(), chosen->width, chosen->height, 4);
  native.widget->image(native.image.get());
  native.widget->label(nullptr);
  native.widget->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
}

// Follows the core's rows: one step when the browser saw the rows just before
// the last change, a rebuild otherwise.
void SyncRows(Fl_Hold_Browser* browser, Native& native, const Window& control) {
  const ListBoxState& list = control.list;
  if (native.listRevision == list.revision) return;
  const ListBoxEdit& edit = list.lastEdit;
  bool oneStep = native.listRevision + 1 == list.revision && edit.kind != ListBoxEdit::Kind::Replaced;
  int rows = static_cast<int>(list.items.size());
  if (oneStep && edit.kind == ListBoxEdit::Kind::Inserted && browser->size() + 1 == rows) {
    const char* text = list.items[static_cast<std::size_t>(edit.index)].c_str();
    if (edit.index + 1 == rows)
      browser->add(text);
    else
      browser->insert(edit.index + 1, text);
  } else if (oneStep && edit.kind == ListBoxEdit::Kind::Deleted && browser->size() - 1 == rows) {
    browser->remove(edit.index + 1);
  } else {
    browser->clear();
    for (const std::string& row : list.items) browser->add(row.c_str());
  }
  native.listRevision = list.revision;
}

void SyncList(Fl_Hold_Browser* browser, Native& native, const Window& control) {
  SyncRows(browser, native, control);
  int wanted = control.list.selected + 1;
  if (browser->value() != wanted) {
    if (wanted > 0)
      browser->select(wanted);
    else
      browser->deselect();
  }
}

}  // namespace

bool CreateControlWidget(HWND handle) {
  Window* control = FindWindowObject(handle);
  if (control == nullptr || IsTopLevel(*control)) return false;
  Native* parent = NativeOf(control->parent);
  if (parent == nullptr || parent->window == nullptr || KindOf(*control) == ControlKind::Custom ||
      KindOf(*control) == ControlKind::Dialog)
    return false;
  int x = control->rect.left;
  int y = control->rect.top + MenuBarHeight(control->parent);
  int width = control->rect.right - control->rect.left;
  int height = control->rect.bottom - control->rect.top;
  parent->window->begin();
  Fl_Widget* widget = MakeWidget(*control, x, y, width, height);
  parent->window->end();
  if (widget == nullptr) return false;
  widget->labelsize(DialogTextSize());
  Remember(widget, handle);
  Native* native = NativeOf(handle);
  native->widget = widget;
  if (KindOf(*control) == ControlKind::Static && (control->style & SS_TYPEMASK) == SS_ICON) ShowIcon(*native, *control);
  SyncControl(handle);
  return true;
}

void SyncControl(HWND handle) {
  Native* native = NativeOf(handle);
  Window* control = FindWindowObject(handle);
  if (native == nullptr || native->widget == nullptr || control == nullptr) return;
  Fl_Widget* widget = native->widget;
  switch (KindOf(*control)) {
    case ControlKind::Edit: {
      auto* input = static_cast<Fl_Input*>(widget);
      if (control->text != input->value()) input->value(control->text.c_str());
      input->maximum_size(static_cast<int>(std::min<std::size_t>(control->edit.limit, 0x7FFFFFFE)));
      input->readonly((control->style & ES_READONLY) ? 1 : 0);
      break;
    }
    case ControlKind::ListBox: SyncList(static_cast<Fl_Hold_Browser*>(widget), *native, *control); break;
    case ControlKind::Button:
      native->label = FltkLabel(control->text);
      widget->label(native->label.c_str());
      if ((control->style & BS_TYPEMASK) != BS_GROUPBOX && (control->style & BS_TYPEMASK) != BS_PUSHBUTTON &&
          (control->style & BS_TYPEMASK) != BS_DEFPUSHBUTTON)
        static_cast<Fl_Button*>(widget)->value(control->button.check == BST_CHECKED ? 1 : 0);
      break;
    case ControlKind::Static:
      if ((control->style & SS_TYPEMASK) != SS_ICON) {
        native->label = FltkLabel(control->text);
        widget->label(native->label.c_str());
      }
      break;
    default: break;
  }
  if (control->style & WS_DISABLED)
    widget->deactivate();
  else
    widget->activate();
  if (control->style & WS_VISIBLE)
    widget->show();
  else
    widget->hide();
  widget->redraw();
}

}  // namespace platform::detail::fltk
