// The command line, argument by argument.
#include <string>

#include "platform/testing.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/alerts.h"
#include "viewer/startup.h"
#include "viewer/file_list.h"
#include "viewer/state.h"

namespace viewer_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ArgumentsTest : public ViewerTest {};

TEST_F(ArgumentsTest, OptionsSetScaleDelayAndRepetitions) {
  struct Case {
    const char* argument;
    int scale, delay, repetitions;
  };
  // The number is read from the character after the letter: none or a stray letter gives 0,
  // -r12abc gives 12, and values out of range stop at the limits of int. For the scale only the
  // first digit counts, so -22 means 2.
  const Case cases[] = {
      {"-1", 1, 5, 1},       {"-2", 2, 5, 1},     {"-3", 3, 5, 1},          {"-4", 4, 5, 1},
      {"-d2", 1, 2, 1},      {"-D10", 1, 10, 1},  {"-d", 1, 0, 1},          {"-dx", 1, 0, 1},
      {"-d 7", 1, 7, 1},     {"-d-3", 1, -3, 1},  {"-r3", 1, 5, 3},         {"-R0", 1, 5, 0},
      {"-r-1", 1, 5, -1},    {"-r+4", 1, 5, 4},   {"-r12abc", 1, 5, 12},    {"-22", 2, 5, 1},
      {"-d99999999999", 1, 2147483647, 1},       {"-r-99999999999", 1, 5, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    // Fresh state for each row, so the columns an option does not touch show the defaults: scale
    // 1, delay 5, repetitions 1.
    ResetProgramState();
    EXPECT_EQ(ParseArgument(c.argument), 1) << c.argument;
    EXPECT_EQ(Scale, c.scale) << c.argument;
    EXPECT_EQ(State.Delay, c.delay) << c.argument;
    EXPECT_EQ(State.Repetitions, c.repetitions) << c.argument;
  }
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(ArgumentsTest, CapitalRAloneMakesDirectoriesAddWhatIsBelowThemAndWithANumberCountsPasses) {
  EXPECT_EQ(ParseArgument("-R"), 1);
  EXPECT_TRUE(State.AddsRecursively);
  EXPECT_EQ(State.Repetitions, 1);
  // Takes back the flag set by the bare -R, so the next check shows that -R4 does not set it.
  ResetProgramState();
  EXPECT_EQ(ParseArgument("-R4"), 1);
  EXPECT_FALSE(State.AddsRecursively);
  EXPECT_EQ(State.Repetitions, 4);
  EXPECT_EQ(ParseArgument("-r"), 1);  // lower case alone stays a pass count of 0
  EXPECT_FALSE(State.AddsRecursively);
  EXPECT_EQ(State.Repetitions, 0);
}

TEST_F(ArgumentsTest, AnyOtherOptionIsInvalid) {
  // Scales run from 1 to 4, so -0 and -5 are refused like unknown letters.
  for (const char* argument : {"-x", "-", "-5", "-0", "--unknown", "-?"}) {
    platform::testing::ClearMessageBoxes();
    EXPECT_EQ(ParseArgument(argument), 0) << argument;
    // Has to stop the test on failure, because the next check reads box 0.
    ASSERT_THAT(BoxTexts(), ElementsAre(kInvalidOption)) << argument;
    EXPECT_EQ(platform::testing::MessageBoxes()[0].owner, nullptr);
  }
}

TEST_F(ArgumentsTest, NamesGoToTheListWithOneLeadingAtDropped) {
  std::string picture = WritePicture("a.bmp", 1, 1);
  // The list holds the picture's own path, so the three arguments reach the same entry by
  // different routes.
  std::string list = WriteFile("pics.lst", picture + "\n");
  EXPECT_EQ(ParseArgument(picture.c_str()), 1);  // an absolute path is a name, not an option
  EXPECT_EQ(ParseArgument(("@" + list).c_str()), 1);
  EXPECT_EQ(ParseArgument(list.c_str()), 1);
  EXPECT_THAT(EntryNames(), ElementsAre(picture, picture, picture));
}

// One @ is dropped and the other stays part of a name that does not exist, which shows the box.
// The pattern without matches fails silently, so there is one box for two failures.
TEST_F(ArgumentsTest, ANameThatCannotBeAddedEndsTheCommandLine) {
  EXPECT_EQ(ParseArgument(("@@" + Path("x.lst")).c_str()), 0);
  EXPECT_EQ(ParseArgument(Path("nothing-*.bmp").c_str()), 0);
  EXPECT_THAT(BoxTexts(), ElementsAre(kCannotOpenScript));
}

TEST(DecimalValueTest, ReadsAsAtoiDoesWithoutOverflowing) {
  struct Case {
    const char* text;
    int value;
  };
  // Blanks may come before the sign but not after it, so "- 1" gives 0. One more than the largest
  // int gives the largest. The lowest is written as a subtraction because 2147483648 does not fit
  // an int literal.
  for (Case c : {Case{"", 0}, Case{"12", 12}, Case{"  -5x", -5}, Case{"+3", 3}, Case{"abc", 0}, Case{"- 1", 0},
                 Case{"\t9", 9}, Case{"2147483647", 2147483647}, Case{"2147483648", 2147483647},
                 Case{"-2147483648", -2147483647 - 1}, Case{"00042", 42}})
    EXPECT_EQ(DecimalValue(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace viewer_tests
