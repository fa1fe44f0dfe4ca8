#include "platform/fltk/windows.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <vector>

#include "platform/core/backend_seam.h"
#include "platform/fltk/menu_bar.h"
#include "platform/fltk/native.h"

namespace platform::detail::fltk {
namespace {

// The conversion buffer of the bands presented while a picture is drawn.
constexpr std::size_t kKeptBufferBytes = std::size_t{4} << 20;

void WindowCallback(Fl_Widget* widget, void*) {
  HWND window = HandleOf(widget);
  Window* core = FindWindowObject(window);
  if (core == nullptr) return;
  // The close box: the platform's close command, for windows that have one.
  // A dialog's frame always has one, which acts as its Cancel (or its own
  // WM_CLOSE), as the dialog manager has it.
  bool closes = (core->style & WS_SYSMENU) || KindOf(*core) == ControlKind::Dialog;
  if (Fl::event() == FL_CLOSE && closes && (core->style & WS_DISABLED) == 0)
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool Accepts(HWND window) {
  for (Window* core = FindWindowObject(window); core != nullptr;
       core = IsTopLevel(*core) ? nullptr : FindWindowObject(core->parent))
    if (core->exStyle & WS_EX_ACCEPTFILES) return true;
  return false;
}

WPARAM MouseKeys() {
  WPARAM keys = 0;
  if (Fl::event_state(FL_BUTTON1)) keys |= MK_LBUTTON;
  if (Fl::event_state(FL_BUTTON3)) keys |= MK_RBUTTON;
  if (Fl::event_state(FL_SHIFT)) keys |= MK_SHIFT;
  if (Fl::event_state(FL_CTRL)) keys |= MK_CONTROL;
  return keys;
}

}  // namespace

ClientView::ClientView(HWND window, int x, int y, int width, int height)
    : Fl_Widget(x, y, width, height), window_(window) {
  Remember(this, window);
}

void ClientView::draw() {
  // FLTK clips to what it wants drawn: the band a present marked, or all of
  // the view after an expose or a resize. Only that much is converted.
  int left = 0, top = 0, width = 0, height = 0;
  fl_clip_box(x(), y(), w(), h(), left, top, width, height);
  if (width <= 0 || height <= 0) return;
  RECT wanted{left - x(), top - y(), left - x() + width, top - y() + height};
  RECT area = wanted;
  fl_push_clip(x(), y(), w(), h());
  if (ReadWindowRgbArea(window_, &area, &rgb_))
    fl_draw_image(rgb_.data(), x() + area.left, y() + area.top, area.right - area.left, area.bottom - area.top, 3);
  else
    area = RECT{wanted.left, wanted.top, wanted.left, wanted.top};
  // What the framebuffer does not cover (while the window is being sized).
  fl_color(FL_WHITE);
  if (area.right < wanted.right) fl_rectf(x() + area.right, top, wanted.right - area.right, height);
  if (area.bottom < wanted.bottom)
    fl_rectf(x() + wanted.left, y() + area.bottom, area.right - wanted.left, wanted.bottom - area.bottom);
  fl_pop_clip();
  // Large areas are drawn rarely; their buffer is not kept.
  if (rgb_.capacity() > kKeptBufferBytes) std::vector<unsigned char>().swap(rgb_);
}

void ClientView::Present(const RECT& area) {
  damage(FL_DAMAGE_USER1, x() + area.left, y() + area.top, area.right - area.left, area.bottom - area.top);
}

int ClientView::handle(int event) {
  Window* core = FindWindowObject(window_);
  if (core == nullptr) return 0;
  bool enabled = (core->style & WS_DISABLED) == 0;
  LPARAM where = MAKELPARAM(static_cast<WORD>(Fl::event_x() - x()), static_cast<WORD>(Fl::event_y() - y()));
  switch (event) {
    case FL_FOCUS:
    case FL_UNFOCUS: return 1;
    case FL_ENTER:
    case FL_LEAVE: return 1;
    case FL_PUSH:
      if (!enabled) return 1;
      if (GetActiveWindow() != TopLevelOf(window_)) PostMessageA(window_, kMsgUserActivate, 0, 0);
      take_focus();
      PostMessageA(window_, Fl::event_button() == FL_RIGHT_MOUSE ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, MouseKeys(), where);
      return 1;
    case FL_RELEASE:
      if (!enabled) return 1;
      PostMessageA(window_, Fl::event_button() == FL_RIGHT_MOUSE ? WM_RBUTTONUP : WM_LBUTTONUP, MouseKeys(), where);
      return 1;
    case FL_DRAG:
    case FL_MOVE:
      if (enabled) PostMessageA(window_, WM_MOUSEMOVE, MouseKeys(), where);
      return 1;
    case FL_MOUSEWHEEL: {
      // FLTK counts notches towards the user; the platform counts away.
      int notches = Fl::event_dy();
      if (!enabled || notches == 0) return 1;
      int delta = -notches * WHEEL_DELTA;
      POINT screen{Fl::event_x_root(), Fl::event_y_root()};
      PostMessageA(window_, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(MouseKeys()), static_cast<WORD>(static_cast<short>(delta))),
                   MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
      return 1;
    }
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_RELEASE: return Accepts(window_) ? 1 : 0;
    case FL_PASTE: {
      // Under a modal dialog too: the core keeps the drop until the window is enabled.
      if (!Accepts(window_)) return 0;
      std::string text(Fl::event_text() != nullptr ? Fl::event_text() : "",
                       static_cast<std::size_t>(std::max(0, Fl::event_length())));
      POINT point{Fl::event_x() - x(), Fl::event_y() - y()};
      DeliverDroppedFiles(window_, PathsFromUriList(text), point);
      return 1;
    }
    default: return Fl_Widget::handle(event);
  }
}

TopWindow::TopWindow(HWND window, int x, int y, int width, int height, bool dialog)
    : Fl_Double_Window(x, y, width, height), window_(window), dialog_(dialog) {
  Remember(this, window);
  callback(WindowCallback);
}

void TopWindow::resize(int x, int y, int width, int height) {
  Fl_Double_Window::resize(x, y, width, height);
  Native* native = NativeOf(window_);
  if (native == nullptr || native->syncing > 0 || !shown()) return;
  TakeScreenGeometry(window_, x, y, width, height);
}

int TopWindow::handle(int event) {
  Native* native = NativeOf(window_);
  Window* core = FindWindowObject(window_);
  if (core != nullptr && native != nullptr && native->syncing == 0 && IsTopLevel(*core)) {
    // The window manager minimised or restored it.
    if (event == FL_HIDE && shown() && !core->iconic && (core->style & WS_VISIBLE))
      PostMessageA(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    if (event == FL_SHOW && core->iconic) PostMessageA(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
  }
  if (event == FL_PUSH && core != nullptr && (core->style & WS_DISABLED)) return 1;
  return Fl_Double_Window::handle(event);
}

}  // namespace platform::detail::fltk

#include <FL/Fl_Menu_Bar.H>
#include <FL/x.H>
#include <X11/Xatom.h>

namespace platform::detail::fltk {
namespace {

// The frame functions and decorations of the window manager's Motif hints.
constexpr unsigned long kHintFunctions = 1, kHintDecorations = 2;
constexpr unsigned long kFunctionResize = 2, kFunctionMove = 4, kFunctionMinimize = 8, kFunctionMaximize = 16,
                        kFunctionClose = 32;
constexpr unsigned long kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32,
                        kDecorMaximize = 64;

struct MotifHints {
  unsigned long flags, functions, decorations;
  long inputMode;
  unsigned long status;
};

// How long a window manager has to answer a resize before the X window's
// actual size is taken as its answer.
constexpr double kSettleSeconds = 1.0;

RECT CoreRectOfNative(HWND handle, int x, int y, int width, int height) {
  Window* core = FindWindowObject(handle);
  if (core == nullptr) return RECT{};
  int menu = MenuBarHeight(handle);
  Frame frame = NonClientFrameOf(*core);
  RECT rect{x - frame.left, y + menu - frame.top, 0, 0};
  rect.right = rect.left + width + frame.left + frame.right;
  rect.bottom = rect.top + (height - menu) + frame.top + frame.bottom;
  return rect;
}

void SettleGeometry(void* data) {
  HWND handle = static_cast<HWND>(data);
  Native* native = NativeOf(handle);
  if (native == nullptr || native->window == nullptr || !AwaitsScreenGeometry(handle)) return;
  Fl_Window* window = native->window;
  int x = window->x(), y = window->y(), width = window->w(), height = window->h();
  XWindowAttributes actual{};
  ::Window child = 0;
  if (window->shown() && XGetWindowAttributes(fl_display, fl_xid(window), &actual) != 0) {
    width = actual.width;
    height = actual.height;
    XTranslateCoordinates(fl_display, fl_xid(window), actual.root, 0, 0, &x, &y, &child);
  }
  native->screenWidth = width;
  native->screenHeight = height;
  SettleScreenGeometry(handle, CoreRectOfNative(handle, x, y, width, height));
}

// Our own size request: the core waits for the screen to report that size.
// FLTK asks only when its own idea of the size differs, which a dropped
// report may have left stale, so the request is made here when it did not.
void RequestScreenSize(HWND handle, Native& native, bool fltkAsked) {
  Fl_Window* window = native.window;
  if (!window->shown()) return;
  bool differs = window->w() != native.screenWidth || window->h() != native.screenHeight;
  if (!differs && !AwaitsScreenGeometry(handle)) return;
  if (!fltkAsked) XResizeWindow(fl_display, fl_xid(window), std::max(1, window->w()), std::max(1, window->h()));
  if (Window* core = FindWindowObject(handle)) ExpectScreenGeometry(handle, core->rect);
  Fl::remove_timeout(SettleGeometry, handle);
  Fl::add_timeout(kSettleSeconds, SettleGeometry, handle);
}

void LayOut(Native& native, int width, int height, int menu) {
  if (native.menuBar != nullptr) ArrangeMenuBar(native.handle, width);
  if (native.view != nullptr) native.view->resize(0, menu, width, height - menu);
}

void FixSize(Fl_Window* window, const Window& core, int width, int height) {
  if (core.style & WS_THICKFRAME)
    window->size_range(std::max(1, GetSystemMetrics(SM_CXMIN) - 2), 1);
  else
    window->size_range(width, height, width, height);
}

}  // namespace

void CreateTopWindow(HWND handle) {
  Window* core = FindWindowObject(handle);
  Native* native = NativeOf(handle);
  if (core == nullptr || native == nullptr) return;
  int x = 0, y = 0, width = 1, height = 1;
  NativeGeometry(handle, &x, &y, &width, &height);
  bool dialog = KindOf(*core) == ControlKind::Dialog;
  int menu = MenuBarHeight(handle);
  auto* window = new TopWindow(handle, x, y, width, height, dialog);
  native->window = window;
  native->dialog = dialog;
  if (menu > 0) {
    native->menuBar = MakeMenuBar(0, 0, width, menu);
    native->menuBar->textsize(13);
    native->menuBar->box(FL_FLAT_BOX);
  }
  if (!dialog) native->view = new ClientView(handle, 0, menu, width, height - menu);
  window->end();
  window->resizable(core->style & WS_THICKFRAME ? static_cast<Fl_Widget*>(native->view) : nullptr);
  window->copy_label(core->text.c_str());
  FixSize(window, *core, width, height);
}

void PlaceTopWindow(HWND handle) {
  Window* core = FindWindowObject(handle);
  Native* native = NativeOf(handle);
  if (core == nullptr || native == nullptr || native->window == nullptr) return;
  int x = 0, y = 0, width = 1, height = 1;
  NativeGeometry(handle, &x, &y, &width, &height);
  ++native->syncing;
  bool fltkAsks = native->window->w() != width || native->window->h() != height;
  FixSize(native->window, *core, width, height);
  native->window->resize(x, y, width, height);
  RequestScreenSize(handle, *native, fltkAsks);
  // FLTK rewrote the window manager hints with the size limits.
  ApplyFrameHints(handle);
  LayOut(*native, width, height, MenuBarHeight(handle));
  native->window->redraw();
  --native->syncing;
}

void TakeScreenGeometry(HWND handle, int x, int y, int width, int height) {
  Native* native = NativeOf(handle);
  if (native == nullptr) return;
  // Only a configure or map event measures the X window; FLTK answers a
  // reparenting with its own idea of the size, which may be one not yet granted.
  bool measured = fl_xevent != nullptr && (fl_xevent->type == ConfigureNotify || fl_xevent->type == MapNotify);
  if (measured) {
    native->screenWidth = width;
    native->screenHeight = height;
  } else {
    width = native->screenWidth;
    height = native->screenHeight;
  }
  PostScreenGeometry(handle, CoreRectOfNative(handle, x, y, width, height));
  if (!AwaitsScreenGeometry(handle)) Fl::remove_timeout(SettleGeometry, handle);
}

void ForgetTopWindow(HWND handle) { Fl::remove_timeout(SettleGeometry, handle); }

void SetTopWindowFullScreen(HWND handle) {
  Window* core = FindWindowObject(handle);
  Native* native = NativeOf(handle);
  if (core == nullptr || native == nullptr || native->window == nullptr) return;
  Fl_Window* window = native->window;
  int x = 0, y = 0, width = 1, height = 1;
  NativeGeometry(handle, &x, &y, &width, &height);
  int menu = MenuBarHeight(handle);
  ++native->syncing;
  if (native->menuBar != nullptr) {
    if (menu > 0)
      native->menuBar->show();
    else
      native->menuBar->hide();
  }
  if (core->fullScreen) {
    // The client area follows whatever size the window manager gives: FLTK
    // scales from the layout it last recorded, so this one is recorded.
    LayOut(*native, window->w(), window->h(), menu);
    window->init_sizes();
    window->resizable(native->view);
    window->size_range(1, 1);
    window->fullscreen();
  } else {
    window->fullscreen_off(x, y, width, height);
    LayOut(*native, width, height, menu);
    window->init_sizes();
    window->resizable(core->style & WS_THICKFRAME ? static_cast<Fl_Widget*>(native->view) : nullptr);
    FixSize(window, *core, width, height);
    ApplyFrameHints(handle);
  }
  // The window manager answers with the new size; reports of the old one are
  // dropped meanwhile.
  if (window->shown()) {
    ExpectScreenGeometry(handle, core->rect);
    Fl::remove_timeout(SettleGeometry, handle);
    Fl::add_timeout(kSettleSeconds, SettleGeometry, handle);
  }
  window->redraw();
  --native->syncing;
}

void ShowTopWindow(HWND handle) {
  Window* core = FindWindowObject(handle);
  Native* native = NativeOf(handle);
  if (core == nullptr || native == nullptr || native->window == nullptr) return;
  Fl_Window* window = native->window;
  ++native->syncing;
  if ((core->style & WS_VISIBLE) == 0) {
    if (window->shown()) window->hide();
  } else {
    // An owned window (a dialog, a box) stays above its owner.
    if (!window->shown() && core->owner != nullptr) window->set_non_modal();
    if (!window->shown()) {
      // The X window is made at FLTK's size.
      native->screenWidth = window->w();
      native->screenHeight = window->h();
    }
    bool made = !window->shown();
    if (made) {
      Native* owner = core->owner != nullptr ? NativeOf(TopLevelOf(core->owner)) : nullptr;
      ShowMarked(window, MarksOf(*core, owner != nullptr ? owner->window : nullptr));
    } else if (!core->iconic && !window->visible()) {
      window->show();
    }
    // A window the window manager minimised is iconic already; asking again would race with a restore.
    if (core->iconic && window->visible()) window->iconize();
  }
  --native->syncing;
}

WindowMarks MarksOf(const Window& core, Fl_Window* owner) {
  WindowMarks marks;
  marks.dialog = KindOf(core) == ControlKind::Dialog;
  marks.owner = owner;
  marks.resizable = (core.style & WS_THICKFRAME) != 0;
  marks.closable = (core.style & WS_SYSMENU) != 0 || marks.dialog;
  marks.minimisable = (core.style & WS_SYSMENU) && (core.style & WS_MINIMIZEBOX) && !marks.dialog;
  marks.maximisable = (core.style & WS_SYSMENU) && (core.style & WS_MAXIMIZEBOX) && !marks.dialog;
  return marks;
}

void ApplyMarks(Fl_Window* window, const WindowMarks& marks) {
  if (window == nullptr || !window->shown()) return;
  MotifHints hints{kHintFunctions | kHintDecorations, kFunctionMove, kDecorBorder | kDecorTitle, 0, 0};
  if (marks.resizable) {
    hints.functions |= kFunctionResize;
    hints.decorations |= kDecorResize;
  }
  if (marks.closable) {
    hints.functions |= kFunctionClose;
    hints.decorations |= kDecorMenu;
  }
  if (marks.minimisable) {
    hints.functions |= kFunctionMinimize;
    hints.decorations |= kDecorMinimize;
  }
  if (marks.maximisable) {
    hints.functions |= kFunctionMaximize;
    hints.decorations |= kDecorMaximize;
  }
  ::Window xid = fl_xid(window);
  Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(fl_display, xid, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
  Atom type = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE", False);
  Atom kind = XInternAtom(fl_display, marks.dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL", False);
  XChangeProperty(fl_display, xid, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&kind), 1);
  if (marks.owner != nullptr && marks.owner->shown()) XSetTransientForHint(fl_display, xid, fl_xid(marks.owner));
  XFlush(fl_display);
}

int TitleWidth(const std::string& caption) {
  constexpr int kTitleSize = 13, kFrameButtons = 4, kButtonWidth = 20, kMargins = 24;
  fl_font(FL_HELVETICA_BOLD, kTitleSize);
  return static_cast<int>(fl_width(caption.c_str())) + kFrameButtons * kButtonWidth + kMargins;
}

void ShowMarked(Fl_Window* window, const WindowMarks& marks) {
  // The window manager reads the marks when it takes the window on; holding
  // the server from the map to the marks makes it see them then.
  XGrabServer(fl_display);
  window->show();
  ApplyMarks(window, marks);
  XUngrabServer(fl_display);
  XFlush(fl_display);
}

void ApplyFrameHints(HWND handle) {
  Window* core = FindWindowObject(handle);
  Native* native = NativeOf(handle);
  if (core == nullptr || native == nullptr || native->window == nullptr) return;
  Native* owner = core->owner != nullptr ? NativeOf(TopLevelOf(core->owner)) : nullptr;
  ApplyMarks(native->window, MarksOf(*core, owner != nullptr ? owner->window : nullptr));
}

void RaiseOnDesktop(HWND handle) {
  Native* native = NativeOf(handle);
  if (native == nullptr || native->window == nullptr || !native->window->shown()) return;
  ++native->syncing;
  native->window->show();  // maps an iconified window and raises a mapped one
  --native->syncing;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = fl_xid(native->window);
  event.xclient.message_type = XInternAtom(fl_display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager: honoured without focus-stealing checks
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XFlush(fl_display);
}

}  // namespace platform::detail::fltk
