// The headless backend. Time only moves when a test advances it or when a
// loop waits for the next timer; modal UI answers from the test's script, and
// without one takes the answer that changes nothing.
#include "platform/headless/headless_ui.h"

#include <algorithm>

#include "platform/core/message_queue.h"

namespace platform::detail {
namespace {

bool RunIdleAction() {
  HeadlessState& state = Headless();
  if (state.idleActions.empty()) return false;
  std::function<void()> action = std::move(state.idleActions.front());
  state.idleActions.pop_front();
  action();
  return true;
}

// The user reads the box for a while: timers keep running meanwhile, and
// each time the box waits a test's idle action may run, as in any modal loop.
void Linger(unsigned delayMs) {
  HeadlessState& state = Headless();
  std::uint64_t until = state.now + delayMs;
  for (;;) {
    MSG msg;
    if (TakeMessage(&msg, nullptr, 0, 0, true)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    if (RunIdleAction()) continue;
    std::uint64_t next = NextTimerDue(nullptr);
    if (next > until) {
      state.now = std::max(state.now, until);
      return;
    }
    state.now = std::max(state.now, next);
  }
}

class HeadlessUiImpl : public Ui {
 public:
  std::uint64_t Now() override { return Headless().now; }
  void Poll() override {}

  bool Wait(std::uint64_t deadline) override {
    HeadlessState& state = Headless();
    if (RunIdleAction()) return true;
    if (deadline == kNoDeadline) return false;
    state.now = std::max(state.now, deadline);
    return true;
  }

  void ScreenSize(int* width, int* height) override {
    *width = Headless().screenWidth;
    *height = Headless().screenHeight;
  }

  RECT WorkArea() override { return Headless().workArea; }

  int RunMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override {
    HeadlessState& state = Headless();
    ScriptedBox scripted{SafeMessageBoxAnswer(style), 0};
    if (!state.boxAnswers.empty()) {
      scripted = state.boxAnswers.front();
      state.boxAnswers.pop_front();
    }
    state.boxes.push_back({owner, text, caption, style, scripted.answer});
    // A box answered at once never waits.
    if (scripted.delayMs > 0) Linger(scripted.delayMs);
    return scripted.answer;
  }

  FileDialogResult RunFileDialog(const FileDialogRequest& request) override {
    HeadlessState& state = Headless();
    state.fileDialogs.push_back({request.save, request.owner, request.filters, request.filterIndex,
                                 request.initialDir, request.initialName, request.title, request.flags,
                                 request.owner != nullptr && IsWindowEnabled(request.owner) != FALSE});
    FileDialogResult result;
    if (state.fileChoices.empty()) return result;
    ScriptedFileChoice choice = std::move(state.fileChoices.front());
    state.fileChoices.pop_front();
    result.chosen = choice.chosen;
    result.paths = std::move(choice.paths);
    result.filterIndex = choice.filterIndex;
    return result;
  }

  void ShowHelp(HWND owner, const std::string& path, const std::string& requested) override {
    Headless().help.push_back({owner, requested, path});
    Headless().helpOpen = !path.empty();
  }
  void CloseHelp() override { Headless().helpOpen = false; }
};

}  // namespace

HeadlessState& Headless() {
  static HeadlessState state;
  return state;
}

Ui& HeadlessUi() {
  static HeadlessUiImpl ui;
  return ui;
}

void ResetHeadless() { Headless() = HeadlessState{}; }

}  // namespace platform::detail

// A program linked with the headless backend runs on it from the start:
// the library's users are told to keep this symbol, which keeps the file.
extern "C" const bool orvo_headless_backend = (platform::detail::SetUi(&platform::detail::HeadlessUi()), true);
