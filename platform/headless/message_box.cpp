// Message boxes without a screen: each is recorded, and answered from the
// script a test set, or with the box's first button.
#include <deque>

#include "platform/testing.h"
#include "platform/user.h"

namespace {

std::deque<int> scriptedAnswers;
std::vector<platform::testing::MessageBoxRecord> shownBoxes;

int FirstButton(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}

}  // namespace

namespace platform::testing {

void AnswerMessageBoxes(std::vector<int> answers) { scriptedAnswers.assign(answers.begin(), answers.end()); }
const std::vector<MessageBoxRecord>& MessageBoxes() { return shownBoxes; }
void ClearMessageBoxes() {
  shownBoxes.clear();
  scriptedAnswers.clear();
}

}  // namespace platform::testing

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  int answer = FirstButton(style);
  if (!scriptedAnswers.empty()) {
    answer = scriptedAnswers.front();
    scriptedAnswers.pop_front();
  }
  shownBoxes.push_back({owner, text ? text : "", caption ? caption : "Error", style, answer});
  return answer;
}
