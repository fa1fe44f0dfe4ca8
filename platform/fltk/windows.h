// The FLTK windows that show the core's top-level windows: a program window
// (menu bar and a client area that presents the window's pixels) and a
// dialog (FLTK widgets for its controls).
#pragma once

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Widget.H>

#include <string>
#include <vector>

#include "platform/core/backend_seam.h"
#include "platform/types.h"

namespace platform::detail::fltk {

// The client area: draws the framebuffer and turns mouse, keys and drops
// into messages.
class ClientView : public Fl_Widget {
 public:
  ClientView(HWND window, int x, int y, int width, int height);
  void draw() override;
  int handle(int event) override;
  // Asks FLTK to draw this part of the framebuffer (client coordinates) again.
  void Present(const RECT& damage);

 private:
  HWND window_;
  std::vector<unsigned char> rgb_;
};

class TopWindow : public Fl_Double_Window {
 public:
  TopWindow(HWND window, int x, int y, int width, int height, bool dialog);
  void resize(int x, int y, int width, int height) override;
  int handle(int event) override;
  bool isDialog() const { return dialog_; }
  HWND core() const { return window_; }

 private:
  HWND window_;
  bool dialog_;
};

// Creates, places and keeps in step the FLTK window of a top-level window.
void CreateTopWindow(HWND window);
// Asks the screen for the core's geometry. The core then waits for the size
// asked for; one the window manager has not answered within a moment is
// settled with the X window's actual size.
void PlaceTopWindow(HWND window);
// The screen reports where the X window is and how large (a configure event).
void TakeScreenGeometry(HWND window, int x, int y, int width, int height);
void ForgetTopWindow(HWND window);
// Follows the core's full-screen state: the window manager's full screen
// without the menu bar, or the frame, the menu bar and the placement back.
void SetTopWindowFullScreen(HWND window);
void ShowTopWindow(HWND window);
// What the window manager is told of a window: its kind, its owner, and the
// frame functions it offers.
struct WindowMarks {
  bool dialog = false;  // _NET_WM_WINDOW_TYPE_DIALOG, never minimised or maximised
  Fl_Window* owner = nullptr;  // WM_TRANSIENT_FOR
  bool resizable = false;
  bool closable = true;
  bool minimisable = false;
  bool maximisable = false;
};
WindowMarks MarksOf(const Window& core, Fl_Window* owner);
void ApplyMarks(Fl_Window* window, const WindowMarks& marks);
// The narrowest window whose title bar shows this caption whole in the
// window manager's title font (bold, a little larger than the dialogs'
// text), with room for its buttons at the sides.
int TitleWidth(const std::string& caption);
// Shows a window for the first time so that the window manager takes it on
// with its marks.
void ShowMarked(Fl_Window* window, const WindowMarks& marks);
// Applies the frame the window's styles ask for (no close box without
// WS_SYSMENU, no sizing without WS_THICKFRAME, no minimise or maximise
// without their boxes) to a shown window. FLTK replaces these hints whenever
// it sends the size limits, so they are applied again after it does.
void ApplyFrameHints(HWND window);
// Brings the window to the front and gives it the focus, asking the window
// manager the way pagers and task bars do (window managers refuse a plain
// raise from a window that is not active).
void RaiseOnDesktop(HWND window);

}  // namespace platform::detail::fltk
