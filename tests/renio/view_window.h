// A headless main window for the drawing tests and benchmarks, made the way
// the viewer makes its own: CS_OWNDC, the display block defaults, the device
// classified, the window palette made, a white off-screen copy, shown and
// active. One at a time.
#pragma once

#include <functional>
#include <vector>

#include "platform/backend.h"
#include "platform/user.h"
#include "renio/palette_state.h"
#include "renio/view_state.h"
#include "tests/support/picture_bytes.h"

namespace renio_test {

using fixtures::Rgb;

// Puts the platform and every program-wide value of the drawing back to
// their start values and chooses the display kind.
void ResetDrawingState(platform::DisplayKind kind);

class ViewWindow {
 public:
  // Client area width x height.
  ViewWindow(int width, int height);
  ~ViewWindow();
  ViewWindow(const ViewWindow&) = delete;
  ViewWindow& operator=(const ViewWindow&) = delete;

  HWND window() const { return window_; }
  ViewState* view() { return &view_; }
  int width() const { return settings_.ClientWidth; }
  int height() const { return settings_.ClientHeight; }

  std::vector<Rgb> WindowPixels() const;
  std::vector<Rgb> OffscreenPixels() const;
  // Dispatches what is queued for the window.
  void Pump();

  // Called for each message before the window's own handling; true = handled.
  std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)> onMessage;

 private:
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
  ViewSettings settings_{};
  ViewState view_{};
  PaletteState paletteState_{};
};

}  // namespace renio_test
