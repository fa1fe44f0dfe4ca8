// Menu enabling in every state of the show, and Continue after Stop.
#include "platform/testing.h"
#include "tests/viewer/window_fixture.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/resources.h"
#include "viewer/state.h"

namespace viewer_tests {
namespace {

struct MenuState {
  bool add, list, clear, save, run, stop, cont, popups;
  friend bool operator==(const MenuState&, const MenuState&) = default;
  friend std::ostream& operator<<(std::ostream& out, const MenuState& s) {
    return out << "add " << s.add << " list " << s.list << " clear " << s.clear << " save " << s.save << " run "
               << s.run << " stop " << s.stop << " continue " << s.cont << " popups " << s.popups;
  }
};

constexpr MenuState kEmpty = {true, false, false, false, false, false, false, true};
constexpr MenuState kFilled = {true, true, true, true, true, false, false, true};
constexpr MenuState kRunning = {false, false, false, false, false, true, false, false};
constexpr MenuState kStopped = {true, true, true, true, true, false, true, true};

class MenusTest : public WindowTest {
 protected:
  static MenuState Menus() {
    bool popups = PopupEnabled(kFilePopup);
    EXPECT_EQ(PopupEnabled(kOptionsPopup), popups);
    EXPECT_EQ(PopupEnabled(kHelpPopup), popups);
    EXPECT_TRUE(PopupEnabled(kListPopup));  // the List popup itself stays enabled
    return {Enabled(CmdAdd),  Enabled(CmdList), Enabled(CmdClear),    Enabled(CmdSave),
            Enabled(CmdRun),  Enabled(CmdStop), Enabled(CmdContinue), popups};
  }
};

TEST_F(MenusTest, EveryStateEnablesItsItems) {
  std::string a = WritePicture("a.bmp", 2, 2);
  std::string b = WritePicture("b.bmp", 2, 2);
  ASSERT_NE(Start({"-d1"}), nullptr);
  EXPECT_EQ(Menus(), kEmpty);

  ASSERT_TRUE(platform::testing::DropFiles(State.MainWindow, {a, b}));
  Settle();
  EXPECT_EQ(Menus(), kFilled);

  ASSERT_TRUE(Choose(CmdRun));
  EXPECT_EQ(Menus(), kRunning);
  EXPECT_FALSE(Choose(CmdOpen));  // a greyed popup's items cannot be chosen

  ASSERT_TRUE(Choose(CmdStop));
  EXPECT_EQ(Menus(), kStopped);

  ASSERT_TRUE(Choose(CmdContinue));
  EXPECT_EQ(Menus(), kFilled);  // that step ended the one pass

  ASSERT_TRUE(Choose(CmdRun));
  ASSERT_TRUE(Choose(CmdStop));
  // Continue lasts until the next menu update.
  std::string c = WritePicture("c.bmp", 2, 2);
  ASSERT_TRUE(platform::testing::DropFiles(State.MainWindow, {c}));
  Settle();
  EXPECT_EQ(Menus(), kFilled);

  platform::testing::AnswerMessageBoxes({IDYES});
  ASSERT_TRUE(Choose(CmdClear));
  EXPECT_EQ(Menus(), kEmpty);
}

TEST_F(MenusTest, TheMenuBarHasTheItemsOfTheResource) {
  ASSERT_NE(Start(), nullptr);
  const char* popups[] = {"&File", "&List", "&Options", "&Help"};
  for (int position = 0; position < 4; ++position)
    EXPECT_EQ(platform::testing::MenuBarItem(State.MainWindow, position).text, popups[position]);
  struct Item {
    UINT id;
    const char* text;
  };
  for (Item item : {Item{CmdOpen, "&Open..."}, Item{CmdExit, "E&xit\tAlt+F4"}, Item{CmdAdd, "&Add..."},
                    Item{CmdList, "&List..."}, Item{CmdClear, "&Clear"}, Item{CmdSave, "&Save..."},
                    Item{CmdRun, "&Run"}, Item{CmdStop, "S&top"}, Item{CmdContinue, "C&ontinue"},
                    Item{CmdDisplay, "&Display..."}, Item{CmdWindow, "&Window..."},
                    Item{CmdInformation, "&Information"}, Item{CmdIndex, "&Index"}, Item{CmdAbout, "&About..."}}) {
    platform::testing::MenuItemState state = platform::testing::MenuItem(State.MainWindow, item.id);
    EXPECT_TRUE(state.exists) << item.text;
    EXPECT_EQ(state.text, item.text);
  }
}

TEST_F(MenusTest, RunWithAnEmptyListDoesNothing) {
  ASSERT_NE(Start(), nullptr);
  Command(CmdRun);
  EXPECT_FALSE(State.Running);
  EXPECT_EQ(Menus(), kEmpty);
}

}  // namespace
}  // namespace viewer_tests
