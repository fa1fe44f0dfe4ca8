// Menus from resources: their items, states by command and by position, and
// the WM_COMMAND that choosing an item posts.
#include "platform/resources.h"
#include "tests/platform/core_test_support.h"

namespace core_test {
namespace {

// The first number is the nesting level: an item belongs to the latest popup one level above it.
// "&Deep" at level 2 goes into "&More", and "&After" at level 1 returns to "&List".
constexpr platform::MenuTemplateItem kMenu[] = {
    {0, "&File", 0, MF_POPUP},
    {1, "&Open...", 1001, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "E&xit\tAlt+F4", 1009, 0},
    {0, "&List", 0, MF_POPUP},
    {1, "&Add...", 2001, 0},
    {1, "S&top", 2006, MF_GRAYED},
    {1, "&More", 0, MF_POPUP},
    {2, "&Deep", 2101, 0},
    {1, "&After", 2007, MF_CHECKED},
    {0, "&Help", 0, MF_POPUP},
    {1, "&Index", 9001, 0},
};

class MenuTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The resource has to be registered before LoadMenuA looks it up. The lookup spells the name
    // in lower case, so it also relies on resource names matching without regard to case.
    ASSERT_TRUE(platform::RegisterMenuResource("TestMenu", kMenu));
    window_ = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 0,
                         LoadMenuA(platform::ProgramInstance(), "testmenu"));
    ASSERT_NE(window_, nullptr);
    // Handle whatever creating the window left in the queue, then empty the log, so a test sees
    // only the messages it causes itself.
    pt::DispatchPending();
    Log().clear();
  }

  // For a menu choice the high word of wParam is zero, so the whole value can be compared with the
  // command id.
  std::vector<WPARAM> Commands() {
    std::vector<WPARAM> commands;
    for (const Recorded& entry : Log())
      if (entry.window == window_ && entry.message == WM_COMMAND) commands.push_back(entry.wParam);
    return commands;
  }

  HWND window_ = nullptr;
};

TEST_F(MenuTest, ResourceBuildsPopupsItemsAndSeparators) {
  HMENU bar = GetMenu(window_);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 1001u);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  char text[64];
  GetMenuStringA(file, 1009, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "E&xit\tAlt+F4");
  // Position 1 of the bar is "&List", position 2 in that is "&More" after "&Add..." and "S&top",
  // and its first item is 2101.
  EXPECT_EQ(GetMenuItemID(GetSubMenu(GetSubMenu(bar, 1), 2), 0), 2101u);
  EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFFFFFu) << "a popup has no command";
  EXPECT_EQ(pt::MenuItem(window_, 2006).enabled, false);
  EXPECT_EQ(pt::MenuItem(window_, 2007).checked, true);
  EXPECT_EQ(LoadMenuA(platform::ProgramInstance(), "NoSuchMenu"), nullptr);
}

TEST_F(MenuTest, TheMenuBarTakesItsLineOfTheWindow) {
  RECT window, client;
  GetWindowRect(window_, &window);
  GetClientRect(window_, &client);
  // A client rectangle starts at 0, so client.bottom is its height and the difference is all that
  // the frame, caption and menu take.
  EXPECT_EQ(window.bottom - window.top - client.bottom,
            GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYBORDER));
}

TEST_F(MenuTest, EnableByCommandAndByPositionReturnsThePreviousState) {
  HMENU bar = GetMenu(window_);
  // 2006 is greyed in the template, so the first call returns MF_GRAYED although it enables the
  // item; the second call then returns the state the first one set.
  EXPECT_EQ(EnableMenuItem(bar, 2006, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(bar, 2006, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(bar, 2101, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED)) << "in a sub-popup";
  // A position counts only within the menu given, so 0 is the "&File" popup itself, whereas a
  // command id is searched for through the nested popups.
  EXPECT_EQ(EnableMenuItem(bar, 0, MF_BYPOSITION | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_FALSE(pt::MenuBarItem(window_, 0).enabled);
  EXPECT_TRUE(pt::MenuBarItem(window_, 1).enabled);
  // An unknown id and a position past the three bar items both give -1, which cannot be mistaken
  // for MF_ENABLED, because that is 0.
  EXPECT_EQ(EnableMenuItem(bar, 4242, MF_BYCOMMAND | MF_GRAYED), -1);
  EXPECT_EQ(EnableMenuItem(bar, 7, MF_BYPOSITION | MF_GRAYED), -1);
  EXPECT_TRUE(DrawMenuBar(window_));
}

TEST_F(MenuTest, CheckReturnsThePreviousCheck) {
  HMENU bar = GetMenu(window_);
  EXPECT_EQ(CheckMenuItem(bar, 2007, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_FALSE(pt::MenuItem(window_, 2007).checked);
  EXPECT_EQ(CheckMenuItem(bar, 2007, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_TRUE(pt::MenuItem(window_, 2007).checked);
  // MF_BYCOMMAND is 0, so leaving it out still means a search by command. The result is unsigned,
  // which turns -1 into 0xFFFFFFFF.
  EXPECT_EQ(CheckMenuItem(bar, 4242, MF_CHECKED), 0xFFFFFFFFu);
}

TEST_F(MenuTest, ChoosingAnEnabledItemPostsItsCommand) {
  HMENU bar = GetMenu(window_);
  struct Case {
    UINT id;
    bool chosen;
  } cases[] = {{1001, true}, {9001, true}, {2006, false}, {4242, false}};
  // The result tells whether the item could be chosen: 2006 is greyed in the template and 4242
  // does not exist.
  for (const Case& c : cases) EXPECT_EQ(pt::ChooseMenuItem(window_, c.id), c.chosen) << c.id;
  // A greyed popup closes everything in it.
  EnableMenuItem(bar, 2, MF_BYPOSITION | MF_GRAYED);
  EXPECT_FALSE(pt::ChooseMenuItem(window_, 9001));
  // This time the item itself is greyed while the popups around it stay enabled.
  EnableMenuItem(bar, 2101, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_FALSE(pt::ChooseMenuItem(window_, 2101));
  EXPECT_TRUE(Commands().empty()) << "posted, not sent";
  pt::DispatchPending();
  // The refused choices posted nothing. 9001 still arrives although its popup was greyed after the
  // choice, because the state is checked on choosing and not on delivery.
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{1001, 9001}));
  EnableWindow(window_, FALSE);
  EXPECT_FALSE(pt::ChooseMenuItem(window_, 1001)) << "a disabled window's menu cannot be used";
}

TEST_F(MenuTest, ClassMenuComesWithTheWindowAndGoesWithIt) {
  WNDCLASSA withMenu{};
  withMenu.lpfnWndProc = CALLBACK_Record;
  withMenu.lpszClassName = "WithMenu";
  withMenu.lpszMenuName = "TestMenu";
  ASSERT_NE(RegisterClassA(&withMenu), 0);
  // The menu argument is null, so the window takes the menu named by its class.
  HWND window = CreateWindowExA(0, "WithMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                                platform::ProgramInstance(), nullptr);
  HMENU menu = GetMenu(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  DestroyWindow(window);
  // The window owns its menu, so the handle is dead after DestroyWindow and the count reports -1.
  EXPECT_EQ(GetMenuItemCount(menu), -1);
}

TEST_F(MenuTest, MalformedTemplatesAreRefused) {
  // "&File" lacks MF_POPUP here, so the level 1 item after it has no popup to go into.
  constexpr platform::MenuTemplateItem kSkipsALevel[] = {{0, "&File", 0, 0}, {1, "&Open", 1, 0}};
  constexpr platform::MenuTemplateItem kNegative[] = {{-1, "&File", 0, MF_POPUP}};
  EXPECT_FALSE(platform::RegisterMenuResource("Bad1", kSkipsALevel));
  EXPECT_FALSE(platform::RegisterMenuResource("Bad2", kNegative));
  EXPECT_FALSE(platform::RegisterMenuResource(nullptr, kMenu));
}

}  // namespace
}  // namespace core_test
