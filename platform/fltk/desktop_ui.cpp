/*
 * Mirrors the core's windows as FLTK widgets and lends the core FLTK's event loop. Two maps tie
 * the sides together: one leads from a core handle to its native state, the other from a widget
 * back to the handle, and creating or destroying a window has to keep both in step. StartDesktop
 * hands the core a single DesktopUi, through which it reports window changes and calls Poll or
 * Wait to let events run. Pixels travel the same way: both calls first present the damaged client
 * areas, then give control to FLTK.
 */
#include "platform/fltk/desktop_ui.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <map>

#include "platform/core/backend_seam.h"
#include "platform/fltk/controls.h"
#include "platform/fltk/event_filter.h"
#include "platform/fltk/menu_bar.h"
#include "platform/fltk/modal_windows.h"
#include "platform/fltk/native.h"
#include "platform/fltk/windows.h"

namespace platform::detail::fltk {
namespace {

// Presents at most this often while the program keeps the loop busy.
constexpr std::uint64_t kPresentIntervalMs = 15;

// Pointers from NativeOf point into this map; std::map keeps them valid while other windows come
// and go, until the window's own entry is erased.
std::map<HWND, Native>& Natives() {
  static std::map<HWND, Native> natives;
  return natives;
}

std::map<const Fl_Widget*, HWND>& Owners() {
  static std::map<const Fl_Widget*, HWND> owners;
  return owners;
}

void RaiseRequestsReady(FL_SOCKET, void*) { ServiceRaiseRequests(); }

class DesktopUi : public Ui {
 public:
  // Time counts from construction on a steady clock, so setting the system clock moves no
  // deadline. Deadlines passed to Wait must be on the scale of Now().
  DesktopUi() : start_(std::chrono::steady_clock::now()) {}

  std::uint64_t Now() override {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
  }

  void Poll() override {
    Present(false);
    Fl::check();
  }

  // Blocks until an event or the deadline. False means that nothing could end the wait: no
  // deadline, no FLTK window shown and no raise descriptor to listen on.
  bool Wait(std::uint64_t deadline) override {
    Present(true);
    WatchRaiseRequests();
    // Any window on the screen can still be answered: a message box or help
    // window of FLTK's own as much as a program window.
    bool anyShown = Fl::first_window() != nullptr;
    if (deadline == kNoDeadline && !anyShown && RaiseListenerDescriptor() < 0) return false;
    double seconds = 1e20;
    if (deadline != kNoDeadline) {
      std::uint64_t now = Now();
      // Comparing first keeps the unsigned subtraction from wrapping once the deadline has passed;
      // the wait is then 0. With a deadline of 1500 and a time of 1250 it is 0.25 seconds.
      seconds = deadline > now ? static_cast<double>(deadline - now) / 1000.0 : 0.0;
    }
    Fl::wait(seconds);
    return true;
  }

  void ScreenSize(int* width, int* height) override {
    int x = 0, y = 0;
    Fl::screen_xywh(x, y, *width, *height, 0);
  }

  int CaptionWidth(const std::string& caption) override { return TitleWidth(caption); }
  int MenuBarLines(HWND handle, int width) override { return static_cast<int>(MenuLineStarts(handle, width).size()); }

  RECT WorkArea() override {
    int x = 0, y = 0, width = 0, height = 0;
    Fl::screen_work_area(x, y, width, height, 0);
    return RECT{x, y, x + width, y + height};
  }

  void WindowFullScreen(HWND handle) override {
    if (Native* native = NativeOf(handle); native != nullptr && native->window != nullptr) SetTopWindowFullScreen(handle);
  }

  void WindowCreated(HWND handle) override {
    Window* window = FindWindowObject(handle);
    if (window == nullptr) return;
    // The entry must exist before the widget is made, since NativeOf finds nothing without it. A
    // control that gets no widget loses it again below.
    Natives()[handle].handle = handle;
    if (IsTopLevel(*window)) {
      CreateTopWindow(handle);
      if (Native* native = NativeOf(handle); native != nullptr && native->menuBar != nullptr) {
        Remember(native->menuBar, handle);
        RebuildMenuBar(handle);
      }
      SetIcon(handle);
    } else if (!CreateControlWidget(handle)) {
      Natives().erase(handle);
    }
    WatchRaiseRequests();
  }

  // The order matters: the owner entries go while the widget tree can still be walked, and the map
  // entry goes last because native refers into it. Fl::delete_widget puts the deletion off to the
  // event loop, so a widget may be destroyed from within its own callback.
  void WindowDestroyed(HWND handle) override {
    auto found = Natives().find(handle);
    if (found == Natives().end()) return;
    Native& native = found->second;
    if (native.window != nullptr) ForgetTopWindow(handle);
    Fl_Widget* widget = native.window != nullptr ? static_cast<Fl_Widget*>(native.window) : native.widget;
    if (widget != nullptr) {
      ForgetWidget(widget);
      if (native.window != nullptr) native.window->hide();
      if (Fl_Group* parent = widget->parent()) parent->remove(widget);
      Fl::delete_widget(widget);
    }
    Natives().erase(found);
  }

  void WindowShown(HWND handle) override {
    Native* native = NativeOf(handle);
    if (native == nullptr) return;
    if (native->window != nullptr)
      ShowTopWindow(handle);
    else
      SyncControl(handle);
  }

  void WindowMoved(HWND handle) override {
    Native* native = NativeOf(handle);
    if (native == nullptr) return;
    if (native->window != nullptr) {
      PlaceTopWindow(handle);
      return;
    }
    Window* control = FindWindowObject(handle);
    if (native->widget != nullptr && control != nullptr) {
      // A control's rectangle leaves out the parent's menu bar, which shares the FLTK window: a
      // top of 10 under a bar 25 high becomes 35.
      native->widget->resize(control->rect.left, control->rect.top + MenuBarHeight(control->parent),
                             control->rect.right - control->rect.left, control->rect.bottom - control->rect.top);
      if (native->widget->window() != nullptr) native->widget->window()->redraw();
    }
  }

  void WindowTextChanged(HWND handle) override {
    Native* native = NativeOf(handle);
    Window* window = FindWindowObject(handle);
    if (native == nullptr || window == nullptr) return;
    // The label is copied because the core's text can change or go away while FLTK still draws it.
    if (native->window != nullptr)
      native->window->copy_label(window->text.c_str());
    else
      SyncControl(handle);
  }

  void WindowEnabled(HWND handle) override { SyncControl(handle); }
  void ControlChanged(HWND handle) override { SyncControl(handle); }

  void WindowRaised(HWND handle) override { RaiseOnDesktop(handle); }

  void FocusChanged(HWND handle) override {
    Native* native = NativeOf(handle);
    if (native == nullptr) return;
    Fl_Widget* target = native->widget != nullptr ? native->widget : static_cast<Fl_Widget*>(native->view);
    // Skipping a target that already has the focus keeps a focus change that began with the user
    // from being applied twice.
    if (target != nullptr && target->window() != nullptr && target->window()->shown() && Fl::focus() != target)
      target->take_focus();
  }

  void MenuChanged(HWND handle) override { RebuildMenuBar(handle); }

  void CursorChanged() override {
    Fl_Cursor cursor = GetCursor() == LoadCursorA(nullptr, IDC_WAIT) ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT;
    for (auto& [handle, native] : Natives())
      if (native.window != nullptr && native.window->shown()) native.window->cursor(cursor);
    // Sends the cursor out now, as a busy program may not reach Poll or Wait for a while.
    Fl::flush();
  }

  int RunMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override {
    return RunDesktopMessageBox(owner, text, caption, style);
  }

  FileDialogResult RunFileDialog(const FileDialogRequest& request) override { return RunDesktopFileDialog(request); }

  void ShowHelp(HWND owner, const std::string& path, const std::string& requested) override {
    ShowDesktopHelp(owner, path, requested);
  }
  void CloseHelp() override { CloseDesktopHelp(); }

  // Redraws what changed on the client areas since they were last shown.
  void Present(bool now) {
    std::uint64_t time = Now();
    // After a present at 100, a call at 110 does nothing and one at 115 draws. Damage is left
    // untouched on an early return, so a later call still finds it.
    if (!now && time - lastPresent_ < kPresentIntervalMs) return;
    lastPresent_ = time;
    for (auto& [handle, native] : Natives()) {
      if (native.view == nullptr || native.window == nullptr || !native.window->shown()) continue;
      RECT damage{};
      if (TakeWindowDamage(handle, &damage)) native.view->Present(damage);
    }
  }

 private:
  // Drops the widget and everything inside it by climbing from each remembered widget to its
  // parents, so those widgets must still exist when this runs.
  void ForgetWidget(Fl_Widget* widget) {
    for (auto it = Owners().begin(); it != Owners().end();) {
      const Fl_Widget* owned = it->first;
      bool inside = owned == widget;
      for (const Fl_Widget* up = owned; !inside && up != nullptr; up = up->parent()) inside = up == widget;
      it = inside ? Owners().erase(it) : std::next(it);
    }
  }

  void SetIcon(HWND handle) {
    Window* window = FindWindowObject(handle);
    Native* native = NativeOf(handle);
    if (window == nullptr || native == nullptr || !window->windowClass) return;
    const StoredIcon* icon = IconOfHandle(window->windowClass->icon);
    if (icon == nullptr) return;
    std::vector<const Fl_RGB_Image*> images;
    for (const StoredIconImage& image : icon->images) {
      // Fl_RGB_Image refers to these pixels without copying them, so the stored icon has to
      // outlive the image. The 4 is the bytes per pixel.
      native->icons.push_back(std::make_unique<Fl_RGB_Image>(image.rgba.data(), image.width, image.height, 4));
      images.push_back(native->icons.back().get());
    }
    if (!images.empty()) native->window->icons(images.data(), static_cast<int>(images.size()));
  }

  // Called again before every wait and after window creation because the descriptor can change;
  // the old one is removed first. Watching it lets a request wake Fl::wait.
  void WatchRaiseRequests() {
    int fd = RaiseListenerDescriptor();
    if (fd == watched_) return;
    if (watched_ >= 0) Fl::remove_fd(watched_);
    watched_ = fd;
    if (fd >= 0) Fl::add_fd(fd, FL_READ, RaiseRequestsReady);
  }

  std::chrono::steady_clock::time_point start_;
  std::uint64_t lastPresent_ = 0;
  int watched_ = -1;
};

}  // namespace

Native* NativeOf(HWND window) {
  auto found = Natives().find(window);
  return found == Natives().end() ? nullptr : &found->second;
}

// The nearest remembered ancestor decides, so a part inside a control yields that control. A
// handle whose core window is gone yields null.
HWND HandleOf(const Fl_Widget* widget) {
  for (const Fl_Widget* up = widget; up != nullptr; up = up->parent()) {
    auto found = Owners().find(up);
    if (found != Owners().end()) return FindWindowObject(found->second) != nullptr ? found->second : nullptr;
  }
  return nullptr;
}

void Remember(Fl_Widget* widget, HWND window) { Owners()[widget] = window; }

int MenuBarHeight(HWND handle) {
  Window* window = FindWindowObject(handle);
  return window != nullptr ? MenuBarHeightOf(*window) : 0;
}

// The native window also holds the menu bar above the client area: a client 300 high at y 200 with
// a bar of 25 gives y 175 and height 325. Sizes stay at least 1 because X refuses empty windows.
// An unknown handle leaves the outputs unchanged.
void NativeGeometry(HWND handle, int* x, int* y, int* width, int* height) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  POINT origin = ClientOriginOnScreen(*window);
  RECT client = ClientRectOf(*window);
  int menu = MenuBarHeight(handle);
  *x = origin.x;
  *y = origin.y - menu;
  *width = std::max<int>(1, client.right);
  *height = std::max<int>(1, client.bottom + menu);
}

// FLTK reads '@' in a label as the start of a symbol; doubled, it draws as one character, so "a@b"
// becomes "a@@b".
std::string FltkLabel(const std::string& text) {
  std::string label;
  for (char c : text) {
    label.push_back(c);
    if (c == '@') label.push_back('@');
  }
  return label;
}

// Probes with a connection of its own, since fl_open_display ends the program when it fails.
bool DisplayAvailable() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return false;
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

namespace {

DesktopUi& Desktop() {
  static DesktopUi ui;
  return ui;
}

}  // namespace

// The filter is in place before the core gets the backend, so input to its first window already
// passes through it.
bool StartDesktop() {
  if (!DisplayAvailable()) return false;
  fl_open_display();
  Fl::visual(FL_RGB);
  InstallEventFilter();
  SetUi(&Desktop());
  return true;
}

void PresentChangedWindows() { Desktop().Present(true); }

}  // namespace platform::detail::fltk
