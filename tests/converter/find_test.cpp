// The two Find buttons: where the file dialog opens, what it offers and asks
// for, and what a choice or a cancel does.
#include <utility>

#include "converter/converter_dialog.h"
#include "converter/identifiers.h"
#include "platform/comdlg.h"
#include "platform/testing.h"
#include "tests/converter/dialog_fixture.h"

namespace converter_tests {
namespace {

using namespace converter;
using platform::testing::FileDialogs;
using platform::testing::PressButton;
using Filters = std::vector<std::pair<std::string, std::string>>;

using FindTest = DialogTest;

// The first Find opens in the directory of the file the field names; the
// choice goes into the field as a full path; the next Find of the same field
// opens in its directory, while the other field keeps its own.
TEST_F(FindTest, NextFindOpensWhereTheLastChoiceWas) {
  const std::string drawing = Write("drawings/plan.dxf", LinesDrawing(1));
  const std::string script = Write("scripts/old.zsc", "");
  Start({Path("old/start.dxf"), Path("scripts/start.zsc")},
        {[&](HWND dialog) {
           platform::testing::AnswerFileDialog({drawing});
           EXPECT_TRUE(PressButton(dialog, kSourceFindButton));
         },
         [&](HWND dialog) {
           EXPECT_EQ(FieldText(dialog, kSourceField), drawing);
           platform::testing::AnswerFileDialog({script});
           EXPECT_TRUE(PressButton(dialog, kOutputFindButton));
         },
         [&](HWND dialog) {
           EXPECT_EQ(FieldText(dialog, kOutputField), script);
           platform::testing::CancelFileDialog();
           EXPECT_TRUE(PressButton(dialog, kSourceFindButton));
         },
         [&](HWND dialog) { PressExit(dialog); }});
  ASSERT_EQ(FileDialogs().size(), 3u);
  EXPECT_EQ(FileDialogs()[0].initialDir, Path("old")) << "the first Find opens where the file named at the start is";
  EXPECT_EQ(FileDialogs()[1].initialDir, Path("scripts"));
  EXPECT_EQ(FileDialogs()[2].initialDir, Path("drawings"));
  EXPECT_EQ(FileDialogs()[2].title, "Open");
  EXPECT_EQ(FileDialogs()[2].initialName, "");
}

// Both Finds are open dialogs that accept only an existing file: a name that
// does not exist is refused and asked again, and a dismissed chooser says
// "Cancelled" and changes nothing.
TEST_F(FindTest, BothFindsNeedAnExistingFile) {
  for (int button : {kSourceFindButton, kOutputFindButton}) {
    SCOPED_TRACE(button);
    platform::testing::Reset();
    const int field = button == kSourceFindButton ? kSourceField : kOutputField;
    Start({Path("a.dxf"), Path("a.zsc")}, {[&](HWND dialog) {
                                             platform::testing::AnswerFileDialog({Path("new.zsc")});
                                             platform::testing::CancelFileDialog();
                                             EXPECT_TRUE(PressButton(dialog, button));
                                           },
                                           [&](HWND dialog) {
                                             EXPECT_EQ(FieldText(dialog, kStatusLine), "Cancelled");
                                             EXPECT_EQ(FieldText(dialog, field), Path(field == kSourceField ? "a.dxf" : "a.zsc"));
                                             PressExit(dialog);
                                           }});
    ASSERT_EQ(FileDialogs().size(), 2u) << "asked again after the missing file";
    for (const auto& request : FileDialogs()) {
      EXPECT_FALSE(request.save);
      EXPECT_EQ(request.flags, OFN_FILEMUSTEXIST | OFN_SHOWHELP | OFN_NOCHANGEDIR);
      EXPECT_EQ(request.filterIndex, 1);
    }
    ASSERT_EQ(platform::testing::MessageBoxes().size(), 1u);
    EXPECT_NE(platform::testing::MessageBoxes()[0].text.find("File not found"), std::string::npos);
  }
}

// The procedure's own answer: not handled after a choice, handled after a
// cancel, and nothing handled for commands it does not know.
TEST_F(FindTest, ProcedureResults) {
  const std::string drawing = Write("plan.dxf", LinesDrawing(1));
  Start({}, {[&](HWND dialog) {
               platform::testing::AnswerFileDialog({drawing});
               EXPECT_EQ(ConverterDialog(dialog, WM_COMMAND, MAKEWPARAM(kSourceFindButton, BN_CLICKED), 0), FALSE);
               platform::testing::CancelFileDialog();
               EXPECT_EQ(ConverterDialog(dialog, WM_COMMAND, MAKEWPARAM(kOutputFindButton, BN_CLICKED), 0), TRUE);
               EXPECT_EQ(ConverterDialog(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0), FALSE);
               EXPECT_EQ(ConverterDialog(dialog, WM_COMMAND, MAKEWPARAM(kScaleField, EN_CHANGE), 0), FALSE);
               PressExit(dialog);
             }});
}

struct FilterCase {
  const char* name;
  std::string settings;  // orvo.ini, or empty for none
  Filters expected;
  friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
};

class FilterTest : public DialogTest, public ::testing::WithParamInterface<FilterCase> {};

// The filter list comes from orvo.ini, its bars ending each text, with the
// built-in list when the key is missing.
TEST_P(FilterTest, OffersTheFilterOfTheSettings) {
  if (!GetParam().settings.empty()) WriteSettings(GetParam().settings);
  Start({}, {[](HWND dialog) {
               platform::testing::CancelFileDialog();
               EXPECT_TRUE(PressButton(dialog, kSourceFindButton));
             },
             [](HWND dialog) { PressExit(dialog); }});
  ASSERT_EQ(FileDialogs().size(), 1u);
  EXPECT_EQ(FileDialogs()[0].filters, GetParam().expected);
}

const Filters kDefaultFilters = {{"All files", "*.*"}, {"Textures", "*.bmp;*.tga;*.iff"}, {"Zsc files", "*.zsc"}};

INSTANTIATE_TEST_SUITE_P(
    Settings, FilterTest,
    ::testing::Values(FilterCase{"NoSettings", "", kDefaultFilters},
                      FilterCase{"OtherKeysOnly", "[FileSettings]\nLast=x\n", kDefaultFilters},
                      FilterCase{"OneEntry", "[FileSettings]\nFilter=Drawings|*.dxf|\n", {{"Drawings", "*.dxf"}}},
                      FilterCase{"NoFinalBar", "[filesettings]\nfilter=Drawings|*.dxf\n", {{"Drawings", "*.dxf"}}},
                      FilterCase{"LongerThanTheBuffer",
                                 "[FileSettings]\nFilter=D|*.dxf|" + std::string(300, 'x') + "|*.x|\n",
                                 {{"D", "*.dxf"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace converter_tests
