// How the program starts from its command line, and how the dialog is left.
#include <filesystem>

#include "converter/identifiers.h"
#include "platform/testing.h"
#include "tests/converter/dialog_fixture.h"

namespace converter_tests {
namespace {

using namespace converter;

struct StartCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string source, output, scale;
  friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

class StartTest : public DialogTest, public ::testing::WithParamInterface<StartCase> {};

// Without all three texts nothing starts by itself: the fields show what was
// given, the scale 0.05 unless given, and only Cancel is dead.
TEST_P(StartTest, FieldsShowTheArgumentsAndNothingStarts) {
  const StartCase& c = GetParam();
  const std::string drawing = Write("in.dxf", LinesDrawing(2));
  std::vector<std::string> arguments;
  for (const std::string& a : c.arguments) arguments.push_back(a == "SOURCE" ? drawing : a == "OUTPUT" ? Path("out.zsc") : a);
  auto expected = [&](const std::string& text) { return text == "SOURCE" ? drawing : text == "OUTPUT" ? Path("out.zsc") : text; };

  const int status = Start(arguments, {[&](HWND dialog) {
                             EXPECT_EQ(FieldText(dialog, kSourceField), expected(c.source));
                             EXPECT_EQ(FieldText(dialog, kOutputField), expected(c.output));
                             EXPECT_EQ(FieldText(dialog, kScaleField), c.scale);
                             EXPECT_EQ(EnabledControls(dialog), IdleControls());
                             EXPECT_EQ(FieldText(dialog, kStatusLine), "");
                             EXPECT_EQ(FieldText(dialog, kProgressLine), "");
                           },
                           [&](HWND dialog) {
                             EXPECT_FALSE(std::filesystem::exists(Path("out.zsc")));
                             PressExit(dialog);
                           }});
  EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Arguments, StartTest,
                         ::testing::Values(StartCase{"None", {}, "", "", "0.05"},
                                           StartCase{"SourceOnly", {"SOURCE"}, "SOURCE", "", "0.05"},
                                           StartCase{"SourceAndOutput", {"SOURCE", "OUTPUT"}, "SOURCE", "OUTPUT", "0.05"}),
                         [](const auto& info) { return std::string(info.param.name); });

using ThreeArgumentTest = DialogTest;

// All three convert at once, without any input, and the dialog closes itself.
TEST_F(ThreeArgumentTest, ConvertsAtOnceAndCloses) {
  const std::string drawing = Write("in.dxf", LinesDrawing(3));
  EXPECT_EQ(Start({drawing, Path("out.zsc"), "2"}, {}), 0);
  const std::string script = Read(Path("out.zsc"));
  EXPECT_EQ(CountPrimitives(script, "C_LINE"), 3);
  EXPECT_NE(script.find("4 2 0 ( p1 )"), std::string::npos) << "the scale of the command line is used";
}

struct FailingStart {
  const char* name;
  const char* source;  // written into the scratch directory, or null for a missing file
  friend void PrintTo(const FailingStart& c, std::ostream* os) { *os << c.name; }
};

class FailingThreeArgumentTest : public DialogTest, public ::testing::WithParamInterface<FailingStart> {};

// Scripts that start the dialog this way learn how it went, as from the batch run.
TEST_P(FailingThreeArgumentTest, ExitStatusTellsTheFailure) {
  const std::string source = GetParam().source != nullptr ? Write("in.dxf", GetParam().source) : Path("missing.dxf");
  EXPECT_EQ(Start({source, Path("out.zsc"), "1"}, {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingThreeArgumentTest,
                         ::testing::Values(FailingStart{"MissingSource", nullptr},
                                           FailingStart{"NoEntitiesSection", "  0\nEOF\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

using LeaveTest = DialogTest;

// There is no close box, and Escape, Alt+F4 and the IDCANCEL command do
// nothing: only Exit ends the dialog.
TEST_F(LeaveTest, OnlyExitEndsTheDialog) {
  const int status = Start({}, {[](HWND dialog) {
                                  EXPECT_FALSE(platform::testing::CloseByUser(dialog));
                                  platform::testing::PressKey(GetDlgItem(dialog, kSourceField), VK_ESCAPE);
                                },
                                [](HWND dialog) { platform::testing::PressKey(dialog, VK_F4, 0, false, true); },
                                [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); },
                                [](HWND dialog) {
                                  EXPECT_EQ(FieldText(dialog, kStatusLine), "");
                                  PressExit(dialog);
                                }});
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace converter_tests
