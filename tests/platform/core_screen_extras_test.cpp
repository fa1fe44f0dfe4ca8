// What a picture viewer needs of the screen beyond moving windows: the work
// area, full screen, the mouse wheel, and data handed to a window.
#include <cstring>

#include "tests/platform/core_test_support.h"

namespace core_test {
namespace {

class ScreenExtrasTest : public CoreTest {
 protected:
  // The window is moved to 40, 50 so that its own coordinates differ from those of the screen; at
  // 0, 0 a mix-up of the two could go unnoticed. The log is cleared last so that the WM_SIZE
  // messages of the setup are not counted.
  HWND MenuWindow(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 1, "&File");
    HWND window = MakeWindow(style, 300, 200, 0, menu);
    SetWindowPos(window, nullptr, 40, 50, 300, 200, SWP_NOZORDER);
    Log().clear();
    return window;
  }

  static RECT Client(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client;
  }

  static RECT Placement(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }

  // The client size of the last WM_SIZE the window got.
  static std::pair<int, int> LastSize(HWND window) {
    // The search runs backwards so that the newest WM_SIZE is found first.
    for (auto it = Log().rbegin(); it != Log().rend(); ++it)
      if (it->window == window && it->message == WM_SIZE)
        return {LOWORD(static_cast<UINT_PTR>(it->lParam)), HIWORD(static_cast<UINT_PTR>(it->lParam))};
    // LOWORD and HIWORD are never negative, so -1 cannot be mistaken for a reported size.
    return {-1, -1};
  }
};

// RECT is a plain struct without operator==, so the four edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(ScreenExtrasTest, TheWorkAreaIsTheScreenUnlessPanelsTakePartOfIt) {
  struct Case {
    const char* what;
    int screenWidth, screenHeight;
    RECT set;  // left 0 right 0: not set
    RECT expected;
  } cases[] = {
      {"the default screen", 1024, 768, {0, 0, 0, 0}, {0, 0, 1024, 768}},
      {"a larger screen", 1600, 1000, {0, 0, 0, 0}, {0, 0, 1600, 1000}},
      {"a panel at the top", 1600, 1000, {0, 30, 1600, 1000}, {0, 30, 1600, 1000}},
      {"panels on two sides", 1280, 1024, {64, 0, 1280, 990}, {64, 0, 1280, 990}},
      {"beyond the screen is clipped", 800, 600, {-10, -10, 900, 700}, {0, 0, 800, 600}},
      {"an empty area is refused", 800, 600, {100, 100, 100, 300}, {0, 0, 800, 600}},
  };
  for (const Case& c : cases) {
    pt::SetScreenSize(c.screenWidth, c.screenHeight);
    // A right edge of 0 marks a case that sets no work area. The refused case therefore has left
    // and right both at 100: its width is 0, yet it is still handed over.
    if (c.set.right != 0) pt::SetWorkArea(c.set);
    // No expected area contains -1, so a call that returned TRUE without filling in the rectangle
    // would be noticed.
    RECT area{-1, -1, -1, -1};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) << c.what;
    EXPECT_TRUE(SameRect(area, c.expected)) << c.what << ": " << area.left << "," << area.top << " " << area.right
                                            << "," << area.bottom;
    // Panels reduce the work area but not the screen metric: with 64 pixels taken on the left, the
    // area is 1216 wide while SM_CXSCREEN stays 1280.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.screenWidth) << c.what;
  }
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETWORKAREA, 0, nullptr, 0));
  RECT untouched{};
  EXPECT_FALSE(SystemParametersInfoA(0x0031, 0, &untouched, 0)) << "an action it does not know";
}

TEST_F(ScreenExtrasTest, FullScreenCoversTheScreenWithoutFrameAndMenuBarAndComesBack) {
  pt::SetScreenSize(1280, 1024);
  HWND window = MenuWindow();
  // Both rectangles are taken before the switch, as leaving full screen has to bring back exactly
  // these: the window from 40, 50 to 340, 250 and the client within its frame.
  RECT placement = Placement(window);
  RECT client = Client(window);

  ASSERT_TRUE(SetWindowFullScreen(window, TRUE));
  EXPECT_TRUE(IsWindowFullScreen(window));
  EXPECT_TRUE(SameRect(Placement(window), RECT{0, 0, 1280, 1024}));
  EXPECT_TRUE(SameRect(Client(window), RECT{0, 0, 1280, 1024})) << "no frame, no menu bar";
  EXPECT_EQ(LastSize(window), std::make_pair(1280, 1024));
  POINT origin{0, 0};
  // The client's corner has to map to the screen's corner, which shows that no frame or menu
  // offset is still added.
  ClientToScreen(window, &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  EXPECT_NE(GetMenu(window), nullptr) << "the menu stays the window's menu";
  // GetMenuState returns -1 for an item it cannot find, so 0 means that the item is there, enabled
  // and unchecked.
  EXPECT_EQ(GetMenuState(GetMenu(window), 1, MF_BYCOMMAND), 0u) << "and its items work as before";
  // The count is kept because a repeated request succeeds but must not send another WM_SIZE.
  int sizes = Count(window, WM_SIZE);
  EXPECT_TRUE(SetWindowFullScreen(window, TRUE)) << "again: nothing changes";
  EXPECT_EQ(Count(window, WM_SIZE), sizes);

  ASSERT_TRUE(SetWindowFullScreen(window, FALSE));
  EXPECT_FALSE(IsWindowFullScreen(window));
  EXPECT_TRUE(SameRect(Placement(window), placement));
  EXPECT_TRUE(SameRect(Client(window), client));
  // The program also has to hear of the way back, with the client size it had at the start.
  EXPECT_EQ(LastSize(window), std::make_pair(static_cast<int>(client.right), static_cast<int>(client.bottom)));
}

TEST_F(ScreenExtrasTest, PlacementAskedForInFullScreenIsTheOneThatComesBack) {
  pt::SetScreenSize(1024, 768);
  HWND window = MenuWindow();
  SetWindowFullScreen(window, TRUE);
  // Entering full screen sent a WM_SIZE of its own; it is dropped here so that the count below
  // covers just the two placement calls.
  Log().clear();
  SetWindowPos(window, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
  // While the window is full screen, both calls change only the placement it will return to. The
  // last one wins: 70 + 500 gives the right edge 570, and 80 + 400 the bottom edge 480.
  MoveWindow(window, 70, 80, 500, 400, TRUE);
  EXPECT_TRUE(SameRect(Client(window), RECT{0, 0, 1024, 768})) << "still covering the screen";
  EXPECT_EQ(Count(window, WM_SIZE), 0);
  SetWindowFullScreen(window, FALSE);
  EXPECT_TRUE(SameRect(Placement(window), RECT{70, 80, 570, 480}));
}

TEST_F(ScreenExtrasTest, FullScreenDrawsOnASurfaceOfTheScreensSize) {
  pt::SetScreenSize(640, 480);
  HWND window = MenuWindow();
  SetWindowFullScreen(window, TRUE);
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // The size read back is that of the surface the window draws on. It has to grow to the screen on
  // the way in and shrink to the client again on the way out.
  ASSERT_TRUE(pt::ReadWindowPixels(window, &width, &height, &rgb));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  SetWindowFullScreen(window, FALSE);
  ASSERT_TRUE(pt::ReadWindowPixels(window, &width, &height, &rgb));
  EXPECT_EQ(width, Client(window).right);
}

TEST_F(ScreenExtrasTest, OnlyTopLevelWindowsGoFullScreen) {
  HWND parent = MenuWindow();
  HWND child = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent, nullptr, nullptr, nullptr);
  EXPECT_FALSE(SetWindowFullScreen(child, TRUE));
  EXPECT_FALSE(IsWindowFullScreen(child));
  EXPECT_FALSE(SetWindowFullScreen(nullptr, TRUE));
  // The handle is kept after the window is destroyed to show that a stale one is refused just as
  // null is.
  DestroyWindow(parent);
  EXPECT_FALSE(SetWindowFullScreen(parent, TRUE)) << "a window that is gone";
}

TEST_F(ScreenExtrasTest, TheWheelArrivesWithItsTurnAndThePointerOnTheScreen) {
  HWND window = MenuWindow();
  POINT origin{0, 0};
  // No position is passed with the wheel, so the expected pointer is the client's corner in screen
  // coordinates. The window is away from 0, 0, so client coordinates would not match.
  ClientToScreen(window, &origin);
  // The turns go both ways and over several notches. The macro reads the high word of wParam as
  // signed: -120 is stored as 0xFF88, which would read as 65416 if taken as unsigned.
  for (int delta : {WHEEL_DELTA, -WHEEL_DELTA, 3 * WHEEL_DELTA, -2 * WHEEL_DELTA}) {
    Log().clear();
    ASSERT_TRUE(pt::SendMouseWheel(window, delta));
    pt::DispatchPending();
    ASSERT_EQ(Count(window, WM_MOUSEWHEEL), 1) << delta;
    // The count asserted above guarantees a match, so the iterator can be dereferenced.
    const Recorded& wheel = *std::find_if(Log().begin(), Log().end(), [](const Recorded& r) { return r.message == WM_MOUSEWHEEL; });
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel.wParam), delta);
    EXPECT_EQ(GET_X_LPARAM(wheel.lParam), origin.x);
    EXPECT_EQ(GET_Y_LPARAM(wheel.lParam), origin.y);
  }
  EnableWindow(window, FALSE);
  EXPECT_FALSE(pt::SendMouseWheel(window, WHEEL_DELTA)) << "a disabled window takes no input";
}

TEST_F(ScreenExtrasTest, CopyDataInTheSameProcessIsAnOrdinarySend) {
  HWND receiver = MenuWindow();
  HWND sender = MakeWindow();
  std::string received;
  ULONG_PTR kind = 0;
  WPARAM from = 0;
  Handle([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (window != receiver || message != WM_COPYDATA) return std::nullopt;
    auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The data is copied by its length, not as a C string, because it contains a zero byte.
    received.assign(static_cast<const char*>(copy->lpData), copy->cbData);
    kind = copy->dwData;
    from = wParam;
    return 42;
  });
  // The names are separated by a zero byte and sizeof counts the closing one too: 5 + 1 + 11 + 1 =
  // 18 bytes. Reading up to the first zero would give just "a.bmp".
  const char names[] = "a.bmp\0b dir/c.pcx";
  COPYDATASTRUCT copy{7, sizeof names, const_cast<char*>(names)};
  // SendMessageA runs the handler before it returns, so the struct can live on the stack, and the
  // captured values can be checked straight away.
  EXPECT_EQ(SendMessageA(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&copy)), 42);
  EXPECT_EQ(received, std::string(names, sizeof names));
  EXPECT_EQ(kind, 7u);
  EXPECT_EQ(from, reinterpret_cast<WPARAM>(sender));
}

}  // namespace
}  // namespace core_test
