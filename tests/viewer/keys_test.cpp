// The keys and the wheel of the main window: stepping through the list at
// once, the scale, quitting; the space key still stops a drawing.
#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/viewer/window_fixture.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/state.h"

namespace viewer_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Key {
  UINT virtualKey;
  char character;
};

constexpr Key kRight{VK_RIGHT, 0}, kLeft{VK_LEFT, 0}, kPageDown{kKeyPageDown, 0}, kPageUp{kKeyPageUp, 0},
    kBackSpace{VK_BACK, '\b'}, kHome{VK_HOME, 0}, kEnd{VK_END, 0}, kN{'N', 'n'}, kP{'P', 'p'}, kQ{'Q', 'q'},
    kEscape{VK_ESCAPE, 27};

class KeysTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    a_ = WritePicture("a.bmp", 40, 30, {255, 0, 0});
    b_ = WritePicture("b.bmp", 40, 30, {0, 255, 0});
    c_ = WritePicture("c.bmp", 40, 30, {0, 0, 255});
  }
  void StartShow(std::vector<std::string> options = {"-d30"}) {
    for (const std::string* name : {&a_, &b_, &c_}) options.push_back(*name);
    ASSERT_NE(Start(options), nullptr);
    ASSERT_EQ(Title(), a_);
  }
  static void Press(Key key) {
    ASSERT_TRUE(platform::testing::PressKey(State.MainWindow, key.virtualKey, key.character));
    Settle();
  }
  static void Turn(int delta) {
    PostMessageA(State.MainWindow, kMouseWheelMessage, static_cast<WPARAM>(static_cast<WORD>(delta)) << 16, 0);
    Settle();
  }
  // The title after each key.
  std::vector<std::string> TitlesAfter(const std::vector<Key>& keys) {
    std::vector<std::string> titles;
    for (Key key : keys) {
      Press(key);
      titles.push_back(Title());
    }
    return titles;
  }
  std::string a_, b_, c_;
};

TEST_F(KeysTest, EachStepKeyShowsItsEntryAtOnceWrappingAroundTheList) {
  struct Expectation {
    const char* what;
    std::vector<Key> keys;
    std::vector<int> entries;  // 0 = a, 1 = b, 2 = c
  };
  const Expectation cases[] = {
      {"Right", {kRight, kRight, kRight, kRight}, {1, 2, 0, 1}},
      {"Page Down", {kPageDown, kPageDown, kPageDown}, {1, 2, 0}},
      {"n", {kN, kN}, {1, 2}},
      {"Left", {kLeft, kLeft, kLeft}, {2, 1, 0}},
      {"Page Up", {kPageUp}, {2}},
      {"BackSpace", {kRight, kBackSpace}, {1, 0}},
      {"p", {kP, kP}, {2, 1}},
      {"Home and End", {kEnd, kHome, kEnd}, {2, 0, 2}},
  };
  for (const Expectation& c : cases) {
    SCOPED_TRACE(c.what);
    StartShow();
    std::vector<std::string> expected;
    for (int entry : c.entries) expected.push_back(entry == 0 ? a_ : entry == 1 ? b_ : c_);
    EXPECT_EQ(TitlesAfter(c.keys), expected);
    EXPECT_THAT(BoxTexts(), IsEmpty());
    StartOver();
  }
}

TEST_F(KeysTest, ARunningShowGoesOnFromTheEntryShownByHand) {
  StartShow({"-d2", "-r2"});
  Press(kEnd);
  EXPECT_EQ(Title(), c_);
  EXPECT_TRUE(State.Running);
  // The delay counts from this drawing; the next step wraps into the second pass.
  Wait(1000);
  EXPECT_EQ(Title(), c_);
  Wait(1000);
  EXPECT_EQ(Title(), a_);
  EXPECT_EQ(State.PassCount, 1);
}

TEST_F(KeysTest, AStoppedOrEndedShowStaysSoAndContinueGoesOnAfterThePictureShown) {
  StartShow();
  ASSERT_TRUE(Choose(CmdStop));
  Press(kRight);
  EXPECT_EQ(Title(), b_);
  EXPECT_FALSE(State.Running);
  Wait(40000);
  EXPECT_EQ(Title(), b_);  // no timer runs
  ASSERT_TRUE(Choose(CmdContinue));
  EXPECT_EQ(Title(), c_);
  // One pass: the show has ended; the keys still step.
  Wait(30000);
  EXPECT_FALSE(State.Running);
  Press(kRight);
  EXPECT_EQ(Title(), a_);
  EXPECT_FALSE(State.Running);
}

TEST_F(KeysTest, StepKeysDoNothingWithAnEmptyList) {
  ASSERT_NE(Start(), nullptr);
  for (Key key : {kRight, kLeft, kHome, kEnd, kN, kP}) Press(key);
  EXPECT_EQ(Title(), "Vistrel");
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(KeysTest, AFailedReadIsSteppedOverByTheNextKey) {
  std::string broken = WriteFile("broken.bmp", "BM broken");
  ASSERT_NE(Start({"-d30", a_, broken, c_}), nullptr);
  Press(kRight);
  EXPECT_EQ(BoxTexts().size(), 1u);
  Press(kRight);
  EXPECT_EQ(Title(), c_);
}

TEST_F(KeysTest, PlusAndMinusStepThroughTheFourScalesAndRedrawAtOnce) {
  std::string picture = WritePicture("big.bmp", 480, 360, {10, 20, 30});
  ASSERT_NE(Start({"-d30", picture}), nullptr);
  struct Step {
    char key;
    int scale, width, height;
  };
  const Step steps[] = {{'+', 1, 480, 360}, {'-', 2, 240, 180}, {'-', 3, 160, 120}, {'-', 4, 120, 90},
                        {'-', 4, 120, 90},  {'+', 3, 160, 120}, {'+', 2, 240, 180}, {'+', 1, 480, 360}};
  for (const Step& s : steps) {
    ASSERT_TRUE(platform::testing::PressKey(State.MainWindow, s.key == '+' ? '=' : 0xBD, s.key, s.key == '+'));
    Settle();
    int width = 0, height = 0;
    ClientSize(&width, &height);
    EXPECT_EQ(Scale, s.scale) << s.key;
    EXPECT_EQ(width, s.width) << s.key;
    EXPECT_EQ(height, s.height) << s.key;
    EXPECT_EQ(Pixel(width - 1, height - 1), 0x0A141Eu) << s.key;
  }
}

TEST_F(KeysTest, QAndEscapeQuit) {
  for (Key key : {kQ, kEscape}) {
    StartShow();
    Press(key);
    EXPECT_EQ(State.MainWindow, nullptr) << key.virtualKey;
    StartOver();
  }
}

TEST_F(KeysTest, TheWheelGoesOnTowardsTheUserAndBackAwayFromThem) {
  StartShow();
  Turn(-120);
  EXPECT_EQ(Title(), b_);
  Turn(-120);
  EXPECT_EQ(Title(), c_);
  Turn(120);
  EXPECT_EQ(Title(), b_);
  // A fine wheel: three turns of 40 make one notch.
  Turn(40);
  Turn(40);
  EXPECT_EQ(Title(), b_);
  Turn(40);
  EXPECT_EQ(Title(), a_);
}

TEST_F(KeysTest, OtherKeysDoNothing) {
  StartShow();
  for (Key key : {Key{VK_UP, 0}, Key{VK_DOWN, 0}, Key{'X', 'x'}, Key{VK_RETURN, '\r'}, Key{VK_TAB, '\t'}})
    Press(key);
  EXPECT_EQ(Title(), a_);
  EXPECT_NE(State.MainWindow, nullptr);
}

}  // namespace
}  // namespace viewer_tests
