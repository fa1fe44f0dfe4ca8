// The seam between the window core and a backend: what the core tells the
// screen, and the waiting and modal UI that only a backend can do. Until a
// backend is set, the null Ui stands in: a virtual clock that jumps to the
// next timer, a 1024 x 768 screen, and boxes and file dialogs answered as a
// user who wants nothing to happen would answer them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::detail {

constexpr std::uint64_t kNoDeadline = UINT64_MAX;

struct FileDialogRequest {
  bool save = false;
  HWND owner = nullptr;
  std::vector<std::pair<std::string, std::string>> filters;  // description, patterns ("*.bmp;*.dib")
  int filterIndex = 1;                                        // 1-based
  std::string initialDir;
  std::string initialName;
  std::string title;
  DWORD flags = 0;
};

struct FileDialogResult {
  bool chosen = false;
  std::vector<std::string> paths;  // full paths; several only with OFN_ALLOWMULTISELECT
  int filterIndex = 0;             // 0 = unchanged
};

class Ui {
 public:
  virtual ~Ui() = default;

  // Milliseconds on the clock that timers run on.
  virtual std::uint64_t Now() = 0;
  // Takes in what the screen has to say, without waiting.
  virtual void Poll() = 0;
  // Waits until something may have arrived or the deadline (on Now()) has
  // passed. False when nothing can ever arrive.
  virtual bool Wait(std::uint64_t deadline) = 0;

  virtual void ScreenSize(int* width, int* height) = 0;
  // The narrowest client area whose frame shows this caption whole, with the
  // frame's buttons; 0 when the screen asks for nothing.
  virtual int CaptionWidth(const std::string&) { return 0; }
  // How many lines the window's menu bar takes when its client is this wide.
  virtual int MenuBarLines(HWND, int) { return 1; }
  // What windows may cover of the screen; the whole screen unless told.
  virtual RECT WorkArea() {
    int width = 0, height = 0;
    ScreenSize(&width, &height);
    return RECT{0, 0, width, height};
  }

  // What changed in the core, for the screen to follow.
  virtual void WindowCreated(HWND) {}
  virtual void WindowDestroyed(HWND) {}
  virtual void WindowShown(HWND) {}   // visibility or iconic state
  virtual void WindowMoved(HWND) {}   // position or size
  virtual void WindowFullScreen(HWND) {}  // entered or left full screen
  virtual void WindowTextChanged(HWND) {}
  virtual void WindowEnabled(HWND) {}
  virtual void WindowRaised(HWND) {}
  virtual void FocusChanged(HWND) {}
  virtual void ControlChanged(HWND) {}  // check state, items, selection, text limit
  virtual void MenuChanged(HWND) {}
  virtual void CursorChanged() {}

  // Modal UI. The message box returns the button chosen; the core keeps the
  // owner disabled meanwhile.
  virtual int RunMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) = 0;
  virtual FileDialogResult RunFileDialog(const FileDialogRequest& request) = 0;
  // The help page (empty path: not found) and its closing.
  virtual void ShowHelp(HWND owner, const std::string& path, const std::string& requested) = 0;
  virtual void CloseHelp() = 0;
};

Ui& CurrentUi();
// Null puts the null Ui back.
void SetUi(Ui* ui);
Ui& NullUi();
// The answer that changes nothing: OK for an OK box, No for Yes/No, Cancel
// where there is a Cancel button.
int SafeMessageBoxAnswer(UINT style);

}  // namespace platform::detail
