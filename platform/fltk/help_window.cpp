// The help window: the program's help page in an FLTK help view.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Help_View.H>

#include "platform/fltk/modal_windows.h"

namespace platform::detail::fltk {
namespace {

Fl_Double_Window* helpWindow = nullptr;
Fl_Help_View* helpView = nullptr;

std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else if (c == '&') escaped += "&amp;";
    else escaped.push_back(c);
  }
  return escaped;
}

}  // namespace

void ShowDesktopHelp(HWND, const std::string& path, const std::string& requested) {
  if (helpWindow == nullptr) {
    helpWindow = new Fl_Double_Window(640, 520);
    helpView = new Fl_Help_View(0, 0, 640, 520);
    helpView->textsize(14);
    helpWindow->end();
    helpWindow->resizable(helpView);
  }
  if (path.empty()) {
    std::string page = "<html><body><h2>Help</h2><p>The help page for <b>" + Escaped(requested) +
                       "</b> is not installed beside the program.</p></body></html>";
    helpView->value(page.c_str());
  } else {
    helpView->load(path.c_str());
  }
  // A page without a <title> is "Untitled" to the view; the window says "Help" then.
  const char* title = helpView->title();
  bool named = title != nullptr && *title != '\0' && std::string(title) != "Untitled";
  helpWindow->copy_label(named ? title : "Help");
  helpWindow->show();
}

void CloseDesktopHelp() {
  if (helpWindow == nullptr) return;
  helpWindow->hide();
  Fl::delete_widget(helpWindow);
  helpWindow = nullptr;
  helpView = nullptr;
}

}  // namespace platform::detail::fltk
