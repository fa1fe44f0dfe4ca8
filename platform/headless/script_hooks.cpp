// Test hooks for time, idle actions, file dialogs and help.
#include <algorithm>

#include "platform/core/message_queue.h"
#include "platform/headless/headless_ui.h"

namespace platform::testing {

using detail::Headless;
using detail::HeadlessState;

unsigned long long Now() { return Headless().now; }

void AdvanceTime(unsigned milliseconds) { Headless().now += milliseconds; }

void WhenIdle(std::function<void()> action) {
  if (action) Headless().idleActions.push_back(std::move(action));
}

int PendingIdleActions() { return static_cast<int>(Headless().idleActions.size()); }

int DispatchPending() {
  int dispatched = 0;
  MSG msg;
  while (detail::TakeMessage(&msg, nullptr, 0, 0, true)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    ++dispatched;
  }
  return dispatched;
}

void SetScreenSize(int width, int height) {
  if (width > 0 && height > 0) {
    Headless().screenWidth = width;
    Headless().screenHeight = height;
    Headless().workArea = RECT{0, 0, width, height};
  }
}

void SetWorkArea(const RECT& area) {
  HeadlessState& state = Headless();
  RECT clipped{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, state.screenWidth),
               std::min<LONG>(area.bottom, state.screenHeight)};
  if (clipped.right > clipped.left && clipped.bottom > clipped.top) state.workArea = clipped;
}

void AnswerFileDialog(std::vector<std::string> paths, int filterIndex) {
  Headless().fileChoices.push_back({true, std::move(paths), filterIndex});
}

void CancelFileDialog() { Headless().fileChoices.push_back({false, {}, 0}); }

const std::vector<FileDialogRecord>& FileDialogs() { return Headless().fileDialogs; }

const std::vector<HelpRecord>& HelpRequests() { return Headless().help; }

bool HelpOpen() { return Headless().helpOpen; }

}  // namespace platform::testing
