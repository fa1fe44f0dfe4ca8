// What the core makes of the screen's say in a window's layout: a menu bar
// that wraps onto more lines at a narrow width, and dialogs as wide as
// their title needs. A screen stands in for the desktop that answers by
// width and caption length; everything else is the headless backend's.
#include <string>

#include "platform/core/ui.h"
#include "platform/headless/headless_ui.h"
#include "platform/resources.h"
#include "tests/platform/core_test_support.h"

namespace core_test {
namespace {

using platform::detail::FileDialogRequest;
using platform::detail::FileDialogResult;
using platform::detail::HeadlessUi;

constexpr int kOneLineWidth = 150;      // narrower clients get a second line
constexpr int kPixelsPerCaptionChar = 10;

class LayoutScreen : public platform::detail::Ui {
 public:
  std::uint64_t Now() override { return HeadlessUi().Now(); }
  void Poll() override { HeadlessUi().Poll(); }
  bool Wait(std::uint64_t deadline) override { return HeadlessUi().Wait(deadline); }
  void ScreenSize(int* width, int* height) override { HeadlessUi().ScreenSize(width, height); }
  int CaptionWidth(const std::string& caption) override {
    return kPixelsPerCaptionChar * static_cast<int>(caption.size());
  }
  int MenuBarLines(HWND, int width) override { return width < kOneLineWidth ? 2 : 1; }
  int RunMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override {
    return HeadlessUi().RunMessageBox(owner, text, caption, style);
  }
  FileDialogResult RunFileDialog(const FileDialogRequest& request) override {
    return HeadlessUi().RunFileDialog(request);
  }
  void ShowHelp(HWND owner, const std::string& path, const std::string& requested) override {
    HeadlessUi().ShowHelp(owner, path, requested);
  }
  void CloseHelp() override { HeadlessUi().CloseHelp(); }
};

class ScreenLayoutTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    platform::detail::SetUi(&screen_);
  }
  void TearDown() override {
    platform::detail::SetUi(nullptr);
    CoreTest::TearDown();
  }
  LayoutScreen screen_;
};

constexpr platform::MenuTemplateItem kMenu[] = {
    {0, "&File", 0, MF_POPUP}, {1, "E&xit", 1, 0}, {0, "&Help", 0, MF_POPUP}, {1, "&About", 2, 0}};

RECT ClientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

// The window fitted to a client as a picture viewer does: AdjustWindowRectEx
// knows one line of menu, so the client is checked and the window grown.
void FitClient(HWND window, DWORD style, int width, int height) {
  RECT rect{0, 0, width, height};
  AdjustWindowRectEx(&rect, style, TRUE, 0);
  SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
  RECT frame{};
  GetWindowRect(window, &frame);
  int grow = height - ClientOf(window).bottom;
  if (grow != 0)
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + grow,
                 SWP_NOMOVE | SWP_NOZORDER);
}

TEST_F(ScreenLayoutTest, AWrappedMenuBarTakesItsLinesFromTheClient) {
  ASSERT_TRUE(platform::RegisterMenuResource("LAYOUT_MENU", kMenu));
  const DWORD style = WS_CAPTION | WS_SYSMENU;
  const int line = GetSystemMetrics(SM_CYMENU);
  struct Case {
    int clientWidth;
    int menuLines;
  } cases[] = {{300, 1}, {kOneLineWidth, 1}, {kOneLineWidth - 1, 2}, {110, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clientWidth);
    HMENU menu = LoadMenuA(nullptr, "LAYOUT_MENU");
    HWND window = MakeWindow(style, 400, 300, 0, menu);
    ShowWindow(window, SW_SHOW);
    Log().clear();
    FitClient(window, style, c.clientWidth, 100);
    RECT client = ClientOf(window);
    EXPECT_EQ(client.right, c.clientWidth);
    EXPECT_EQ(client.bottom, 100) << "the fitting sees the taller bar and grows the window";
    RECT frame{};
    GetWindowRect(window, &frame);
    RECT oneLine{0, 0, c.clientWidth, 100};
    AdjustWindowRectEx(&oneLine, style, TRUE, 0);
    EXPECT_EQ(frame.bottom - frame.top, oneLine.bottom - oneLine.top + (c.menuLines - 1) * line);
    // The program heard of the client it has in the end.
    LPARAM last = 0;
    for (const Recorded& entry : Log())
      if (entry.window == window && entry.message == WM_SIZE) last = entry.lParam;
    EXPECT_EQ(LOWORD(static_cast<UINT_PTR>(last)), c.clientWidth);
    EXPECT_EQ(HIWORD(static_cast<UINT_PTR>(last)), 100);
    DestroyWindow(window);
  }
}

constexpr platform::DialogControlTemplate kControls[] = {
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 5, 5, 40, 14},
};

TEST_F(ScreenLayoutTest, DialogsAreAsWideAsTheirTitleNeeds) {
  struct Case {
    const char* caption;
    short templateWidth;
    DWORD style;
    bool widened;  // to the title; else as the template has it
  } cases[] = {
      {"A title much longer than the dialog", 100, WS_POPUP | WS_CAPTION | WS_SYSMENU, true},
      {"Short", 100, WS_POPUP | WS_CAPTION | WS_SYSMENU, false},
      {"No caption bar, so no title to show", 100, WS_POPUP | WS_BORDER, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ASSERT_TRUE(platform::RegisterDialogResource(
        "LAYOUT_DIALOG", {c.style, 0, 10, 10, c.templateWidth, 40, c.caption, "MS Sans Serif", 8, kControls}));
    HWND dialog = CreateDialogParamA(nullptr, "LAYOUT_DIALOG", nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    RECT client = ClientOf(dialog);
    RECT units{0, 0, c.templateWidth, 40};
    MapDialogRect(dialog, &units);
    int title = kPixelsPerCaptionChar * static_cast<int>(std::string(c.caption).size());
    EXPECT_EQ(client.right, c.widened ? title : units.right);
    DestroyWindow(dialog);
  }
}

}  // namespace
}  // namespace core_test
