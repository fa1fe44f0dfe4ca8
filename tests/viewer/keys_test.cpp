// The keys and the wheel of the main window: stepping through the list at
// once, the scale, quitting; the space key still stops a drawing.
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/testing.h"
#include "tests/support/bmp_builder.h"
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

constexpr Key kRight{VK_RIGHT, 0}, kLeft{VK_LEFT, 0}, kPageDown{VK_NEXT, 0}, kPageUp{VK_PRIOR, 0},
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
    if (delta % WHEEL_DELTA == 0)
      ASSERT_TRUE(platform::testing::SendMouseWheel(State.MainWindow, delta));
    else  // a fine wheel, in parts of a notch
      PostMessageA(State.MainWindow, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(delta)) << 16, 0);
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

// Full screen on both drawing paths: the picture at its size at the top left,
// the rest in the window's colour, whatever the picture; off again, the
// window is fitted to the picture shown now.
TEST_F(KeysTest, FAndF11TurnFullScreenOnAndOffAndEscapeLeavesItFirst) {
  struct Case {
    const char* what;
    platform::DisplayKind display;
    Key on, off;
  };
  const Case cases[] = {
      {"f on the row drawing", platform::DisplayKind::TrueColor, Key{'F', 'f'}, Key{'F', 'f'}},
      {"F11 on the palette bitmap path", platform::DisplayKind::Palette256, Key{VK_F11, 0}, Key{VK_F11, 0}},
      {"Escape leaves", platform::DisplayKind::TrueColor, Key{'F', 'f'}, kEscape},
  };
  fixtures::BmpFile bmp;
  bmp.width = 150;
  bmp.height = 100;
  bmp.bitCount = 8;
  // White among its colours, so a palette display can show the window's colour exactly.
  for (int i = 0; i < 255; ++i) bmp.palette.push_back({static_cast<std::uint8_t>(i), 40, 200});
  bmp.palette.push_back({255, 255, 255});
  bmp.pixels = fixtures::BmpIndexedPixels(8, 150, std::vector<std::vector<unsigned>>(100, std::vector<unsigned>(150, 7)));
  std::string indexed = WriteBytes("indexed.bmp", bmp.Build());
  std::string other = WritePicture("other.bmp", 200, 120, {255, 0, 0});  // exact in every display's colours
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SetDisplayKind(c.display);
    ASSERT_NE(Start({"-d30", indexed, other}), nullptr);
    Press(c.on);
    EXPECT_TRUE(IsWindowFullScreen(State.MainWindow));
    int width = 0, height = 0;
    ClientSize(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_EQ(Pixel(0, 0), 0x0728C8u);
    EXPECT_EQ(Pixel(149, 99), 0x0728C8u);
    EXPECT_EQ(Pixel(150, 0), 0xFFFFFFu);
    EXPECT_EQ(Pixel(0, 100), 0xFFFFFFu);
    EXPECT_EQ(Pixel(1023, 767), 0xFFFFFFu);
    // The next picture stays full screen.
    Press(kRight);
    ClientSize(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(Pixel(199, 119), 0xFF0000u);
    EXPECT_EQ(Pixel(200, 119), 0xFFFFFFu);
    Press(c.off);
    EXPECT_FALSE(IsWindowFullScreen(State.MainWindow));
    ASSERT_NE(State.MainWindow, nullptr);
    ClientSize(&width, &height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 120);
    EXPECT_EQ(Pixel(199, 119), 0xFF0000u);
    StartOver();
  }
  platform::SetDisplayKind(platform::DisplayKind::TrueColor);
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
