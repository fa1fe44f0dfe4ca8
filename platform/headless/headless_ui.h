// The headless backend: virtual time, scripted answers, nothing on a screen.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ui.h"
#include "platform/testing.h"

namespace platform::detail {

struct ScriptedBox {
  int answer;
  unsigned delayMs;
};

struct ScriptedFileChoice {
  bool chosen;
  std::vector<std::string> paths;
  int filterIndex;
};

struct HeadlessState {
  std::uint64_t now = 0;
  int screenWidth = 1024;
  int screenHeight = 768;
  RECT workArea{0, 0, 1024, 768};
  std::deque<std::function<void()>> idleActions;
  std::deque<ScriptedBox> boxAnswers;
  std::vector<testing::MessageBoxRecord> boxes;
  std::deque<ScriptedFileChoice> fileChoices;
  std::vector<testing::FileDialogRecord> fileDialogs;
  std::vector<testing::HelpRecord> help;
  bool helpOpen = false;
};

HeadlessState& Headless();
void ResetHeadless();
Ui& HeadlessUi();

}  // namespace platform::detail
