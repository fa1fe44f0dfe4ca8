// What the core makes of the screen's reports of a window's geometry, as a
// window manager sends them: late reports of the size a window had before
// the program resized it must never reach the program.
#include <string>
#include <vector>

#include "platform/core/screen_input.h"
#include "tests/platform/core_test_support.h"

namespace core_test {
namespace {

using platform::detail::ExpectScreenGeometry;
using platform::detail::PostScreenGeometry;
using platform::detail::SettleScreenGeometry;

enum class Step {
  Resize,    // the program sizes the window; the backend asks the screen for it
  Report,    // the screen reports the window at this size
  Settle,    // the screen had its time; this is the X window's actual size
  Dispatch,  // the program's loop runs
};

struct Action {
  Step step;
  int width, height;
};

struct Case {
  const char* name;
  std::vector<Action> actions;
  std::vector<int> sizeWidths;  // WM_SIZE client widths after the start, in order
  int finalWidth;               // of the window
};

class ScreenGeometryTest : public CoreTest {};

constexpr int kLeft = 10, kTop = 20;

RECT At(int width, int height) { return RECT{kLeft, kTop, kLeft + width, kTop + height}; }

TEST_F(ScreenGeometryTest, LateReportsOfTheOldSizeNeverUndoTheProgramsResize) {
  const int frame = 2 * GetSystemMetrics(SM_CXBORDER);
  const Case cases[] = {
      {"stale report, then the answer, before the loop runs",
       {{Step::Resize, 600, 500}, {Step::Report, 300, 200}, {Step::Report, 600, 500}, {Step::Dispatch, 0, 0}},
       {600 - frame},
       600},
      {"stale report seen by the loop before the answer",
       {{Step::Resize, 600, 500},
        {Step::Report, 300, 200},
        {Step::Dispatch, 0, 0},
        {Step::Report, 600, 500},
        {Step::Dispatch, 0, 0}},
       {600 - frame},
       600},
      {"a report queued before the program's resize is older than it",
       {{Step::Report, 350, 250}, {Step::Resize, 600, 500}, {Step::Dispatch, 0, 0}},
       {600 - frame},
       600},
      {"the window manager gives another size: it stands once settled",
       {{Step::Resize, 600, 500}, {Step::Report, 550, 480}, {Step::Dispatch, 0, 0}, {Step::Settle, 550, 480},
        {Step::Dispatch, 0, 0}},
       {600 - frame, 550 - frame},
       550},
      {"the user sizes the window after the answer",
       {{Step::Resize, 600, 500}, {Step::Report, 600, 500}, {Step::Report, 450, 400}, {Step::Dispatch, 0, 0}},
       {600 - frame, 450 - frame},
       450},
      {"a report of the current size cancels an older one still queued",
       {{Step::Report, 350, 250}, {Step::Report, 300, 200}, {Step::Dispatch, 0, 0}},
       {},
       300},
      {"a user resize without any request of ours",
       {{Step::Report, 350, 250}, {Step::Dispatch, 0, 0}},
       {350 - frame},
       350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
    pt::DispatchPending();
    Log().clear();
    for (const Action& action : c.actions) {
      switch (action.step) {
        case Step::Resize:
          SetWindowPos(window, nullptr, 0, 0, action.width, action.height, SWP_NOMOVE | SWP_NOZORDER);
          ExpectScreenGeometry(window, At(action.width, action.height));
          break;
        case Step::Report: PostScreenGeometry(window, At(action.width, action.height)); break;
        case Step::Settle: SettleScreenGeometry(window, At(action.width, action.height)); break;
        case Step::Dispatch: pt::DispatchPending(); break;
      }
    }
    std::vector<int> widths;
    for (const Recorded& entry : Log())
      if (entry.window == window && entry.message == WM_SIZE)
        widths.push_back(LOWORD(static_cast<UINT_PTR>(entry.lParam)));
    EXPECT_EQ(widths, c.sizeWidths);
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, c.finalWidth);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, c.finalWidth - frame);
    DestroyWindow(window);
  }
}

}  // namespace
}  // namespace core_test
