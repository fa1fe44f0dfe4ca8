// Test hooks for message boxes: the script of answers and the boxes shown.
#include "platform/headless/headless_ui.h"

namespace platform::testing {

using detail::Headless;

void AnswerMessageBoxes(std::vector<int> answers) {
  Headless().boxAnswers.clear();
  for (int answer : answers) Headless().boxAnswers.push_back({answer, 0});
}

void AnswerMessageBoxAfter(int answer, unsigned delayMs) { Headless().boxAnswers.push_back({answer, delayMs}); }

const std::vector<MessageBoxRecord>& MessageBoxes() { return Headless().boxes; }

void ClearMessageBoxes() {
  Headless().boxes.clear();
  Headless().boxAnswers.clear();
}

}  // namespace platform::testing
