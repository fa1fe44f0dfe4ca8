// Windows: classes, creation and destruction, geometry and the system
// metrics, showing, focus and texts.
#include <cstring>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "tests/platform/core_test_support.h"

namespace core_test {
namespace {

using WindowTest = CoreTest;

TEST_F(WindowTest, ASecondRegistrationOfAClassFails) {
  WNDCLASSA again{};
  again.lpfnWndProc = DefWindowProcA;
  again.lpszClassName = "coretestclass";  // names match without regard to case
  // Clears the error, so that the code checked below can only come from this registration.
  SetLastError(0);
  EXPECT_EQ(RegisterClassA(&again), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  again.lpszClassName = "AnotherClass";
  // The same structure passes under a new name, which shows that the name alone caused the
  // refusal.
  EXPECT_NE(RegisterClassA(&again), 0);
}

TEST_F(WindowTest, CreationSendsItsMessagesInOrder) {
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_NE(window, nullptr);
  std::vector<UINT> expected{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS,
                             WM_QUERYNEWPALETTE};
  // The filter drops other messages that may come in between, so the test fixes only the relative
  // order of these eight: size and move before the window shows, activation before focus.
  EXPECT_EQ(Messages(window, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS,
                              WM_QUERYNEWPALETTE}),
            expected);
}

TEST_F(WindowTest, CreateReturningMinusOneRefusesTheWindow) {
  // Static, so the lambda can write it without a capture. The handler is the one place to learn
  // this handle, since MakeWindow returns null.
  static HWND refused = nullptr;
  Handle([](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_CREATE) {
      refused = w;
      return -1;
    }
    return std::nullopt;
  });
  EXPECT_EQ(MakeWindow(), nullptr);
  EXPECT_FALSE(IsWindow(refused));
  // A refused window still gets its destruction messages, so a procedure can release in WM_DESTROY
  // what it set up in WM_CREATE.
  EXPECT_EQ(Messages(refused, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}),
            (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(Count(refused, WM_SIZE), 0);
  EXPECT_EQ(FindWindowA(kClassName, nullptr), nullptr);
  EXPECT_EQ(pt::LiveGdiObjects().deviceContexts, 0) << "the refused window's DC went with it";
}

TEST_F(WindowTest, DestroySendsDestroyToTheWindowBeforeItsChildren) {
  HWND parent = MakeWindow();
  HWND child = CreateWindowExA(0, kClassName, "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  // Drops the creation messages of both windows, leaving only what the destruction sends.
  Log().clear();
  EXPECT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Recorded& entry : Log())
    if (entry.message == WM_DESTROY || entry.message == WM_NCDESTROY) order.push_back({entry.window, entry.message});
  // The child is destroyed wholly between the parent's two messages: the parent's WM_DESTROY still
  // finds its children alive, and its WM_NCDESTROY comes when they are gone.
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                       {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(WindowTest, CloseDestroysByDefault) {
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // No handler is set, so the request reaches DefWindowProcA, whose answer to WM_CLOSE is to
  // destroy the window.
  EXPECT_TRUE(pt::CloseByUser(window));
  pt::DispatchPending();
  EXPECT_FALSE(IsWindow(window));
}

// Sizing a window from the metrics the way the viewer does gives exactly the
// client size asked for, the narrowest windows excepted.
TEST_F(WindowTest, SizingFromTheSystemMetricsGivesTheClientSizeAskedFor) {
  HMENU menu = CreateMenu();
  AppendMenuA(menu, MF_STRING, 1, "&File");
  HWND window = MakeWindow(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 300, 200, WS_EX_ACCEPTFILES, menu);
  struct Case {
    int width, height;
    // Differs from width where the minimum window width takes over. 50, 33 and 1 are all raised to
    // SM_CXMIN, which leaves 110 between the borders; 640 and 1000 are wide enough to stay as
    // asked. Heights have no such floor here, so even 1 comes back as 1.
    int clientWidth;
  } cases[] = {{640, 480, 640}, {50, 40, 110}, {33, 26, 110}, {1, 1, 110}, {1000, 700, 1000}};
  for (const Case& c : cases) {
    int width = std::max(c.width + 2 * GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CXMIN));
    // The height takes one border where the width takes two, and it needs the menu's share because
    // this window was created with a menu bar.
    int height = c.height + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYMENU);
    RECT before;
    GetWindowRect(window, &before);
    SetWindowPos(window, nullptr, before.left, before.top, width, height, SWP_SHOWWINDOW | SWP_NOZORDER);
    RECT client, rect;
    GetClientRect(window, &client);
    GetWindowRect(window, &rect);
    EXPECT_EQ(client.right, c.clientWidth) << c.width;
    EXPECT_EQ(client.bottom, c.height) << c.height;
    EXPECT_EQ(rect.left, before.left);
    EXPECT_EQ(rect.top, before.top);
  }
  RECT adjusted{0, 0, 320, 240};
  // TRUE says that the window has a menu. The rectangle must grow by the same metrics that the
  // loop added by hand.
  AdjustWindowRectEx(&adjusted, WS_CAPTION | WS_SYSMENU, TRUE, 0);
  EXPECT_EQ(adjusted.right - adjusted.left, 320 + 2 * GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(adjusted.bottom - adjusted.top,
            240 + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYBORDER));
}

TEST_F(WindowTest, SizeMessageOnEveryClientSizeChangeOnly) {
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
  Log().clear();
  SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Count(window, WM_SIZE), 0) << "same size";
  // SWP_NOSIZE makes the zero width and height meaningless; without it this would be a resize.
  SetWindowPos(window, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(Count(window, WM_SIZE), 0) << "moved only";
  EXPECT_EQ(Count(window, WM_MOVE), 1);
  SetWindowPos(window, nullptr, 0, 0, 400, 250, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_EQ(Count(window, WM_SIZE), 1);
  RECT client;
  GetClientRect(window, &client);
  // WM_SIZE carries the client width in the low word of lParam. Reading the last entry also
  // requires that nothing is logged after WM_SIZE during the resize.
  EXPECT_EQ(LOWORD(static_cast<UINT_PTR>(Log().back().lParam)), client.right);
  // A menu bar that comes takes client height: that is a size change too.
  HMENU menu = CreateMenu();
  AppendMenuA(menu, MF_STRING, 1, "&File");
  SetMenu(window, menu);
  // The log was not cleared since the resize, so 2 means one message for that and one for the
  // menu.
  ASSERT_EQ(Count(window, WM_SIZE), 2);
  RECT smaller;
  GetClientRect(window, &smaller);
  EXPECT_EQ(smaller.bottom, client.bottom - GetSystemMetrics(SM_CYMENU));
}

TEST_F(WindowTest, TheSurfaceFollowsTheClientSize) {
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
  SetWindowPos(window, nullptr, 0, 0, 123, 99, SWP_NOMOVE | SWP_NOZORDER);
  RECT client;
  GetClientRect(window, &client);
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // No paint is dispatched between the resize and this read, so the surface must already have its
  // new size by then.
  ASSERT_TRUE(pt::ReadWindowPixels(window, &width, &height, &rgb));
  EXPECT_EQ(width, client.right);
  EXPECT_EQ(height, client.bottom);
}

TEST_F(WindowTest, OwnDcWindowsPaintWithTheirOneDc) {
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HDC own = GetDC(window);
  // Releasing an own DC does not retire it: the same handle must come back from BeginPaint and
  // from the later GetDC.
  ReleaseDC(window, own);
  InvalidateRect(window, nullptr, TRUE);
  PAINTSTRUCT paint;
  EXPECT_EQ(BeginPaint(window, &paint), own);
  EndPaint(window, &paint);
  EXPECT_EQ(GetDC(window), own);
}

TEST_F(WindowTest, PaintErasesWithTheClassBackground) {
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60);
  HDC dc = GetDC(window);
  RECT all{0, 0, 100, 100};
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(dc, &all, black);
  DeleteObject(black);
  ReleaseDC(window, dc);
  // TRUE asks for the background to be erased. The black drawn above must then give way to the
  // class brush, which DefWindowProcA uses when the pending paint is dispatched.
  InvalidateRect(window, nullptr, TRUE);
  pt::DispatchPending();
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  ASSERT_TRUE(pt::ReadWindowPixels(window, &width, &height, &rgb));
  ASSERT_FALSE(rgb.empty());
  EXPECT_EQ(rgb[0], 255);  // COLOR_WINDOW is white
  EXPECT_EQ(rgb[rgb.size() - 1], 255);
}

TEST_F(WindowTest, MinimisingKeepsTheClientSizeAndStopsPainting) {
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
  RECT before;
  GetClientRect(window, &before);
  pt::MinimiseByUser(window);
  pt::DispatchPending();
  EXPECT_TRUE(IsIconic(window));
  RECT during;
  GetClientRect(window, &during);
  EXPECT_EQ(during.right, before.right);
  EXPECT_EQ(during.bottom, before.bottom);
  // The log still holds the creation, so at least two are expected: one from then and one from
  // minimising, although the client rectangle stays the same.
  ASSERT_GE(Count(window, WM_SIZE), 2);
  // Invalidated while minimised: no WM_PAINT may come until the window is restored, and then
  // exactly one.
  InvalidateRect(window, nullptr, FALSE);
  Log().clear();
  pt::DispatchPending();
  EXPECT_EQ(Count(window, WM_PAINT), 0);
  pt::RestoreByUser(window);
  pt::DispatchPending();
  EXPECT_FALSE(IsIconic(window));
  EXPECT_EQ(Count(window, WM_PAINT), 1);
}

// What a report box needs: the focused window and its class name.
TEST_F(WindowTest, TheShownWindowHasTheFocusAndItsClassName) {
  EXPECT_EQ(GetFocus(), nullptr);
  HWND window = MakeWindow();
  ShowWindow(window, SW_SHOWNORMAL);
  EXPECT_EQ(GetFocus(), window);
  EXPECT_EQ(GetActiveWindow(), window);
  char name[30];
  EXPECT_EQ(GetClassNameA(GetFocus(), name, sizeof name), static_cast<int>(std::strlen(kClassName)));
  EXPECT_STREQ(name, kClassName);
  // Room for four characters and the terminator, so "CoreTestClass" is cut to "Core".
  char cut[5];
  GetClassNameA(window, cut, sizeof cut);
  EXPECT_STREQ(cut, "Core");
  DestroyWindow(window);
  EXPECT_EQ(GetFocus(), nullptr);
  // The handle is dead by now; a length of 0 reports the failure.
  EXPECT_EQ(GetClassNameA(window, name, sizeof name), 0);
}

TEST_F(WindowTest, ActivationMovesBetweenWindowsAndBackWhenOneGoes) {
  HWND first = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND second = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_TRUE(pt::ActivateByUser(first));
  pt::DispatchPending();
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), first);
  // The window destroyed here is the active one, so activation and focus must both pass to the
  // window that remains.
  DestroyWindow(first);
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(GetFocus(), second);
}

TEST_F(WindowTest, DisablingTheFocusedWindowTakesTheFocusAway) {
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // EnableWindow returns whether the window was disabled before the call, not whether the call
  // worked: hence false here and true when it is enabled again.
  EXPECT_FALSE(EnableWindow(window, FALSE));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(IsWindowEnabled(window));
  EXPECT_TRUE(EnableWindow(window, TRUE)) << "it was disabled";
  EXPECT_EQ(Count(window, WM_ENABLE), 2);
}

TEST_F(WindowTest, TextsAreSetAndReadWithinTheBuffer) {
  HWND window = MakeWindow();
  EXPECT_TRUE(SetWindowTextA(window, "picture.bmp"));
  char text[8];
  // Eight bytes hold seven characters and the terminator, so "picture.bmp" is cut to "picture".
  // The count returned leaves out the terminator, while GetWindowTextLengthA still reports all 11
  // characters.
  EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 7);
  EXPECT_STREQ(text, "picture");
  EXPECT_EQ(GetWindowTextLengthA(window), 11);
  EXPECT_EQ(GetWindowTextA(window, text, 0), 0);
  // A null text counts as an empty one and clears the title.
  EXPECT_TRUE(SetWindowTextA(window, nullptr));
  EXPECT_EQ(GetWindowTextLengthA(window), 0);
}

TEST_F(WindowTest, FindWindowMatchesClassWithoutCaseAndTitleExactly) {
  HWND window = MakeWindow();
  SetWindowTextA(window, "Vistrel");
  EXPECT_EQ(FindWindowA("coretestCLASS", "Vistrel"), window);
  // A null class or title matches anything, so each can be searched for alone.
  EXPECT_EQ(FindWindowA(kClassName, nullptr), window);
  EXPECT_EQ(FindWindowA(nullptr, "Vistrel"), window);
  EXPECT_EQ(FindWindowA(kClassName, "vistrel"), nullptr);
  // The whole title has to match; a window whose title is only the start of the one asked for is
  // not found.
  EXPECT_EQ(FindWindowA(kClassName, "Vistrel - a.bmp"), nullptr);
  EXPECT_EQ(FindWindowA("OtherClass", "Vistrel"), nullptr);
}

TEST_F(WindowTest, CursorsAreTheStockOnes) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(wait, nullptr);
  EXPECT_NE(arrow, wait);
  SetCursor(arrow);
  // SetCursor returns the cursor it replaces, so each call checks the one before it.
  EXPECT_EQ(SetCursor(wait), arrow);
  EXPECT_EQ(pt::CurrentCursor(), wait);
  EXPECT_EQ(SetCursor(arrow), wait);
}

TEST_F(WindowTest, SystemColoursChangeForTheSessionAndTellTheWindows) {
  HWND window = MakeWindow();
  COLORREF before = GetSysColor(COLOR_WINDOW);
  int index = COLOR_WINDOW;
  COLORREF red = RGB(255, 0, 0);
  EXPECT_TRUE(SetSysColors(1, &index, &red));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), red);
  // The window was never shown, yet it must hear of the change.
  EXPECT_EQ(Count(window, WM_SYSCOLORCHANGE), 1);
  // A reset in the middle of the test stands for the end of the session; the window is not used
  // after it.
  pt::Reset();
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), before);
}

TEST_F(WindowTest, WindowLongsHoldStylesAndUserData) {
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW);
  // WS_CAPTION is made of two style bits, so the masked value is compared with the whole constant;
  // a test for nonzero would pass with one bit alone.
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE) & WS_CAPTION, static_cast<LONG_PTR>(WS_CAPTION));
  SetWindowLongPtrA(window, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 1234);
  // Indices from 0 up address the extra bytes of a window. The fixture's class asks for none, so
  // offset 64 lies outside and reads as 0.
  EXPECT_EQ(GetWindowLongPtrA(window, 64), 0) << "no extra bytes in this class";
}

}  // namespace
}  // namespace core_test
