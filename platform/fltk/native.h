// The desktop backend's record of each window of the core: the FLTK window
// or widget that shows it, and what it needs to stay in step.
#pragma once

#include <FL/Fl_Menu_Item.H>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

class Fl_Menu_Bar;
class Fl_RGB_Image;
class Fl_Widget;
class Fl_Window;

namespace platform::detail::fltk {

class ClientView;

struct Native {
  HWND handle = nullptr;
  Fl_Window* window = nullptr;  // a top-level window or dialog
  Fl_Widget* widget = nullptr;  // a control
  ClientView* view = nullptr;   // the client area of a top-level window that is not a dialog
  Fl_Menu_Bar* menuBar = nullptr;        // the menu bar's first line
  std::vector<Fl_Menu_Bar*> menuBars;     // every line, the first included
  std::vector<std::vector<Fl_Menu_Item>> menuLines;  // the items of each line
  std::vector<Fl_Menu_Item> menuItems;
  std::deque<std::string> menuLabels;
  std::vector<std::unique_ptr<Fl_RGB_Image>> icons;
  std::unique_ptr<Fl_RGB_Image> image;  // an icon control's picture
  std::string label;
  unsigned long listRevision = ~0ul;  // the list box rows the widget shows
  bool dialog = false;
  int syncing = 0;  // >0 while the backend itself moves the window
  // The size of the X window as the screen last reported it (or created it).
  int screenWidth = 0;
  int screenHeight = 0;
};

Native* NativeOf(HWND window);
// The core window a widget stands for, or null.
HWND HandleOf(const Fl_Widget* widget);
void Remember(Fl_Widget* widget, HWND window);

// The client area on the screen plus the menu bar above it: what the FLTK
// window covers (the window manager draws the frame and caption).
void NativeGeometry(HWND window, int* x, int* y, int* width, int* height);
int MenuBarHeight(HWND window);

// Labels for FLTK: '@' would start a symbol, so it is doubled.
std::string FltkLabel(const std::string& text);

}  // namespace platform::detail::fltk
