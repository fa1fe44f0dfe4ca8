/*
 * Works out the client size the scaled picture needs and resizes the frame around it.
 * CheckWindowFit compares that size with the actual client area and calls FitWindowToPicture,
 * which remembers the last size it fitted.
 */
#include "viewer/main_window/window_fit.h"

#include <algorithm>

#include "platform/user.h"
#include "resio/picture.h"
#include "viewer/state.h"

namespace {

constexpr UINT kFitFlags = SWP_SHOWWINDOW | SWP_NOZORDER;

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

}  // namespace

// CurrentPicture must not be null. A Scale outside 1 to 4 is clamped and negative dimensions count
// as 0: 641 by 480 at scale 2 gives 320 by 240.
void ReducedPictureSize(int* width, int* height) {
  int scale = std::clamp(Scale, 1, 4);
  *width = std::max(0, static_cast<int>(CurrentPicture->Width)) / scale;
  *height = std::max(0, static_cast<int>(CurrentPicture->Height)) / scale;
}

void CheckWindowFit(HWND window) {
  if (CurrentPicture == nullptr) return;
  int width = 0;
  int height = 0;
  ReducedPictureSize(&width, &height);
  RECT client{};
  GetClientRect(window, &client);
  if (Width(client) != width || Height(client) != height) FitWindowToPicture(window);
}

void FitWindowToPicture(HWND window) {
  int width = 0;
  int height = 0;
  ReducedPictureSize(&width, &height);
  // A picture narrower than the minimum frame leaves the client too wide, so CheckWindowFit keeps
  // finding a difference; this test stops the repeated resizing.
  if (width == LastFittedWidth && height == LastFittedHeight) return;
  LastFittedWidth = width;
  LastFittedHeight = height;

  RECT frame{};
  GetWindowRect(window, &frame);
  int frameWidth = std::max(width + 2 * GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CXMIN));
  int frameHeight = height + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER) +
                    GetSystemMetrics(SM_CYMENU);
  SetWindowPos(window, nullptr, frame.left, frame.top, frameWidth, frameHeight, kFitFlags);

  // The menu bar may take more or less room than one line.
  RECT client{};
  GetWindowRect(window, &frame);
  GetClientRect(window, &client);
  if (Height(client) == height) return;
  // Keeps the measured height of caption, menu and border and swaps in the wanted client height:
  // frame 340, client 280 and picture 300 give 360.
  frameHeight = Height(frame) - Height(client) + height;
  SetWindowPos(window, nullptr, frame.left, frame.top, frameWidth, frameHeight, kFitFlags);
}
