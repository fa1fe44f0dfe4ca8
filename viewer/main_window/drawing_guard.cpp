/*
 * Holds back messages during a drawing with one flag and a small first-in, first-out store.
 * MainWindowProcedure offers each message to DeferDuringDrawing before handling it; one that is
 * taken also sets OutputAbort. When the drawing has ended and the flag is down,
 * DrawPictureAndArmTimer hands the stored messages back to the same procedure, so they get their
 * usual handling.
 */
#include "viewer/main_window/drawing_guard.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>

#include "platform/user.h"
#include "renio/show_picture.h"
#include "viewer/identifiers.h"
#include "viewer/main_window/window_procedure.h"
#include "viewer/state.h"

namespace {

// Equality covers all three members: two WM_SIZE messages with different sizes are two entries.
struct SetAside {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const SetAside&) const = default;
};

// Identical messages are kept once, so the store never fills: there are
// fewer kinds of deferred message than places.
std::array<SetAside, 32> deferred;
std::size_t deferredCount = 0;
bool drawing = false;

bool ReplacesWhatIsDrawn(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_TIMER:
    case WM_SIZE:
    case WM_CLOSE:
    case ShowPictureMessage:
      return true;
    case WM_COMMAND:
      // Narrowed the same way as the identifier given to RunCommand, so both see the same number.
      switch (static_cast<short>(LOWORD(wParam))) {
        case CmdOpen:
        case CmdRun:
        case CmdContinue:
        case CmdWindow:
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

bool TakeDeferred(SetAside* next) {
  if (deferredCount == 0) return false;
  *next = deferred[0];
  // Closes the gap and keeps the order: with three stored, places 1 and 2 move to 0 and 1, and the
  // count becomes 2.
  std::move(deferred.begin() + 1, deferred.begin() + deferredCount, deferred.begin());
  --deferredCount;
  return true;
}

// Seconds to milliseconds, 5 giving 5000. The cap of 2147483 seconds keeps the product,
// 2147483000, within range.
UINT TimerPeriod(int seconds) {
  if (seconds <= 0) return 0;
  return static_cast<UINT>(std::min(seconds, INT_MAX / 1000)) * 1000u;
}

void DrawOnce(HWND window) {
  drawing = true;
  ShowCurrentPicture(&View);
  drawing = false;
  // Armed after the drawing, so the delay counts from the finished picture and not from its first
  // row.
  if (Running && CurrentEntry != nullptr) SetTimer(window, kShowTimer, TimerPeriod(Delay), nullptr);
}

}  // namespace

bool DrawingInProgress() { return drawing; }

bool DeferDuringDrawing(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!drawing || !ReplacesWhatIsDrawn(message, wParam)) return false;
  OutputAbort = 1;
  SetAside item{message, wParam, lParam};
  auto end = deferred.begin() + deferredCount;
  if (std::find(deferred.begin(), end, item) == end && deferredCount < deferred.size()) deferred[deferredCount++] = item;
  return true;
}

void DrawPictureAndArmTimer(HWND window) {
  bool draw = true;
  while (draw) {
    draw = false;
    if (!IsIconic(window)) DrawOnce(window);
    // Another drawing asked for meanwhile is made here, not by recursion;
    // whatever was set aside after it waits for the end of that drawing.
    SetAside next{};
    // A handled message may destroy the window, hence IsWindow before each one. With size, show
    // picture and close stored, the size is handled, the picture is drawn again, and only then
    // does the close run.
    while (!draw && IsWindow(window) && TakeDeferred(&next)) {
      if (next.message == ShowPictureMessage)
        draw = true;
      else
        MainWindowProcedure(window, next.message, next.wParam, next.lParam);
    }
  }
}

void DropDeferredMessages() { deferredCount = 0; }
