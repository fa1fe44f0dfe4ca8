/*
 * Checks the two ways of reporting trouble and the trace output. ReportError formats a message
 * behind the location stored by SetReportLocation and shows it in a box, while RaiseError shows
 * nothing and hands code, detail and the location from SetErrorLocation to a hook. Locations are
 * set before the report that uses them. The boxes are read back from the platform's testing layer,
 * and the hooks write into locals of the test through a context pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec/channel_hooks.h"
#include "exec/errors.h"
#include "exec/report.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "platform/user.h"

namespace {

namespace pt = platform::testing;

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override { pt::Reset(); }
  void TearDown() override {
    // The hooks hold pointers to locals of the test that has just ended, so they must be gone
    // before anything else reports.
    SetErrorHook(nullptr, nullptr);
    SetTraceHook(nullptr, nullptr);
    pt::Reset();
  }
};

TEST_F(ReportTest, BoxTextJoinsLocationAndMessage) {
  SetReportLocation("exec/NTALLOC", 152);
  EXPECT_EQ(ReportError("%s %d", "count", 7), 0);
  ASSERT_EQ(pt::MessageBoxes().size(), 1u);
  EXPECT_EQ(pt::MessageBoxes()[0].text, "exec/NTALLOC (152): count 7");
  EXPECT_EQ(pt::MessageBoxes()[0].caption, "Orvo 3D");
  EXPECT_EQ(pt::MessageBoxes()[0].owner, nullptr);
}

TEST_F(ReportTest, LongTextsAreCutToTheirFields) {
  struct Case {
    std::size_t pathLength, messageLength;
    std::size_t shownPath, shownMessage;
  };
  // path 127, message 99, and the whole box text 179 characters at most.
  const Case cases[] = {
      {10, 150, 10, 99},
      {200, 10, 127, 10},
      {127, 99, 127, 179 - 127 - 10},  // " (12345): " leaves the message 42 characters
  };
  for (const Case& c : cases) {
    // The size check below expects exactly one box, so the previous case's box has to go first.
    pt::ClearMessageBoxes();
    std::string path(c.pathLength, 'p');
    std::string message(c.messageLength, 'm');
    SetReportLocation(path.c_str(), 12345);
    ReportError("%s", message.c_str());
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    const std::string& text = pt::MessageBoxes()[0].text;
    // The path holds only the letter p, so the first " (" sits at the index equal to the shown
    // path length.
    EXPECT_EQ(text.find(" ("), c.shownPath) << text;
    std::size_t colon = text.find("): ");
    ASSERT_NE(colon, std::string::npos);
    // The 3 skips "): " itself. For the second case the text is 127 + 10 + 10 = 147 characters,
    // which leaves 10 for the message.
    EXPECT_EQ(text.size() - colon - 3, c.shownMessage) << text;
    EXPECT_LE(text.size(), 179u);
  }
}

TEST_F(ReportTest, RaiseErrorIsSilentButObservable) {
  std::vector<RaisedError> seen;
  // A lambda without captures converts to a plain function pointer, so the vector has to travel
  // through the context argument.
  SetErrorHook([](const RaisedError& e, void* context) { static_cast<std::vector<RaisedError>*>(context)->push_back(e); },
               &seen);
  EXPECT_EQ(SetErrorLocation("resio/LOADIMG", 88), 0);
  EXPECT_EQ(RaiseError(ErrCannotOpen, "missing.bmp"), 0);
  // Raised without a detail, which the hook sees as an empty string.
  EXPECT_EQ(RaiseError(ErrNoMemory), 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].code, 2066);
  EXPECT_EQ(seen[0].detail, "missing.bmp");
  EXPECT_EQ(seen[0].path, "resio/LOADIMG");
  EXPECT_EQ(seen[0].line, 88);
  EXPECT_EQ(seen[1].code, 2058);
  EXPECT_EQ(seen[1].detail, "");
  EXPECT_TRUE(pt::MessageBoxes().empty());
}

TEST_F(ReportTest, ErrorCodesHaveTheirNumbers) {
  EXPECT_EQ(ErrUnsupported, 0x7EA);
  EXPECT_EQ(ErrBadStructure, 0x7FC);
  EXPECT_EQ(ErrNoMemory, 0x80A);
  EXPECT_EQ(ErrShortData, 0x80C);
  EXPECT_EQ(ErrCannotOpen, 0x812);
}

TEST_F(ReportTest, TraceReachesTheHookFormatted) {
  std::string seen;
  SetTraceHook([](const char* text, void* context) { *static_cast<std::string*>(context) += text; }, &seen);
  TraceMessage("palette %d of %s", 3, "x");
  EXPECT_EQ(seen, "palette 3 of x");
  SetTraceHook(nullptr, nullptr);
  // With the hook removed the call must do nothing visible, so the text collected earlier stays as
  // it was.
  TraceMessage("unseen");
  EXPECT_EQ(seen, "palette 3 of x");
}

}  // namespace

namespace {

LRESULT PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The caption is the class name of the window that has the focus, cut to the
// 29 characters its buffer holds.
TEST_F(ReportTest, CaptionIsTheFocusedWindowsClassName) {
  struct Case {
    const char* className;
    const char* caption;
  };
  const Case cases[] = {
      {"VistrelClass", "VistrelClass"},
      {"AClassNameThatIsMuchLongerThanTheCaptionHolds", "AClassNameThatIsMuchLongerTha"},
  };
  for (const Case& c : cases) {
    // Clears the box left by the previous case, as the count below expects one.
    pt::Reset();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = platform::ProgramInstance();
    windowClass.lpszClassName = c.className;
    ASSERT_NE(RegisterClassA(&windowClass), 0) << c.className;
    HWND window = CreateWindowExA(0, c.className, "Vistrel", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                  platform::ProgramInstance(), nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    SetFocus(window);
    // Both the caption and the owner of the box come from the focused window, so the case means
    // nothing unless the focus really arrived.
    ASSERT_EQ(GetFocus(), window);

    SetReportLocation("exec/NTALLOC", 152);
    ReportError("Memory free failed");
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_EQ(pt::MessageBoxes()[0].caption, c.caption);
    EXPECT_EQ(pt::MessageBoxes()[0].owner, window);
    DestroyWindow(window);
  }
}

}  // namespace
