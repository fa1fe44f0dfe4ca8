// The Convert command: what the dialog shows while a conversion runs and
// after it, and Cancel pressed on the way.
#include <filesystem>

#include "converter/identifiers.h"
#include "dxf/conversion.h"
#include "platform/testing.h"
#include "tests/converter/dialog_fixture.h"

namespace converter_tests {
namespace {

using namespace converter;
using platform::testing::PressButton;

using ConvertTest = DialogTest;

// While converting only Cancel is live and status line 2 counts the entities;
// afterwards everything but Cancel is live again and line 2 has the result.
TEST_F(ConvertTest, OnlyCancelIsLiveWhileConverting) {
  const int kLines = 20;
  const std::string drawing = Write("in.dxf", LinesDrawing(kLines));
  Start({drawing, Path("out.zsc")}, {[&](HWND dialog) {
                                       WatchConversion(dialog);
                                       EXPECT_TRUE(PressButton(dialog, kConvertButton));
                                     },
                                     [&](HWND dialog) {
                                       EXPECT_EQ(EnabledControls(dialog), IdleControls());
                                       EXPECT_EQ(FieldText(dialog, kStatusLine), "");
                                       EXPECT_EQ(FieldText(dialog, kProgressLine), "20 primitives converted");
                                       PressExit(dialog);
                                     }});
  ASSERT_EQ(Sights().size(), static_cast<std::size_t>(kLines + 1)) << "one pump per entity and one for ENDSEC";
  for (const PumpSight& sight : Sights()) {
    EXPECT_EQ(sight.enabled, std::vector<int>{kCancelButton}) << "at entity " << sight.converted;
    EXPECT_EQ(sight.progress, sight.converted == 0 ? "" : std::to_string(sight.converted));
  }
  EXPECT_EQ(CountPrimitives(Read(Path("out.zsc")), "C_LINE"), kLines);
}

// What is in the fields when Convert is pressed is converted, not what the
// program was started with.
TEST_F(ConvertTest, ConvertsWhatTheFieldsHold) {
  const std::string drawing = Write("in.dxf", LinesDrawing(1));
  Start({}, {[&](HWND dialog) {
               EXPECT_TRUE(platform::testing::TypeText(GetDlgItem(dialog, kSourceField), drawing));
               SetDlgItemTextA(dialog, kOutputField, Path("typed.zsc").c_str());
               SetDlgItemTextA(dialog, kScaleField, "10");
               EXPECT_TRUE(PressButton(dialog, kConvertButton));
             },
             [&](HWND dialog) {
               EXPECT_EQ(FieldText(dialog, kProgressLine), "1 primitives converted");
               PressExit(dialog);
             }});
  EXPECT_NE(Read(Path("typed.zsc")).find("0 10 0 ( p1 )"), std::string::npos);
}

// A failed conversion is told in the status lines, one line each, and the
// dialog stays open for another try; what it says next shows at once.
TEST_F(ConvertTest, FailureIsShownAndTheDialogStaysOpen) {
  const std::string missing = Path("missing.dxf");
  Start({missing, Path("out.zsc")}, {[](HWND dialog) { EXPECT_TRUE(PressButton(dialog, kConvertButton)); },
                                     [&](HWND dialog) {
                                       EXPECT_EQ(FieldText(dialog, kStatusLine), "can not open '" + missing + "'");
                                       EXPECT_EQ(FieldText(dialog, kProgressLine), "");
                                       EXPECT_EQ(EnabledControls(dialog), IdleControls());
                                       platform::testing::CancelFileDialog();
                                       EXPECT_TRUE(PressButton(dialog, kSourceFindButton));
                                     },
                                     [](HWND dialog) {
                                       EXPECT_EQ(FieldText(dialog, kStatusLine), "Cancelled") << "shown at once";
                                       PressExit(dialog);
                                     }});
  EXPECT_FALSE(std::filesystem::exists(Path("out.zsc")));
}

// Cancel is dead until a conversion runs. Pressed during one, it stops the
// loop before the next entity, "CANCELLED" is shown, and what was written is
// kept; the next Convert converts everything again.
TEST_F(ConvertTest, CancelStopsBetweenEntitiesAndKeepsWhatWasWritten) {
  const int kLines = 200;
  const int kCancelAfter = 10;
  const std::string drawing = Write("in.dxf", LinesDrawing(kLines));
  int convertedWhenCancelled = -1;
  bool pressed = false;
  std::string cancelledScript;
  Start({drawing, Path("out.zsc")},
        {[&](HWND dialog) {
           EXPECT_FALSE(PressButton(dialog, kCancelButton)) << "Cancel is dead between conversions";
           WatchConversion(dialog, [&](HWND watched, const PumpSight& sight) {
             if (sight.converted < kCancelAfter) return true;
             pressed = PressButton(watched, kCancelButton);
             return false;
           });
           EXPECT_TRUE(PressButton(dialog, kConvertButton));
         },
         [&](HWND dialog) {
           EXPECT_TRUE(pressed) << "Cancel was live during the conversion";
           EXPECT_EQ(FieldText(dialog, kProgressLine), "CANCELLED");
           EXPECT_EQ(EnabledControls(dialog), IdleControls());
           convertedWhenCancelled = dxf::PrimitiveCount;
           cancelledScript = Read(Path("out.zsc"));
           EXPECT_TRUE(PressButton(dialog, kConvertButton));
         },
         [&](HWND dialog) {
           EXPECT_EQ(FieldText(dialog, kProgressLine), "200 primitives converted");
           PressExit(dialog);
         }});
  // The click was taken by the pump after the one that saw kCancelAfter
  // entities, so one more entity was converted in between.
  EXPECT_EQ(convertedWhenCancelled, kCancelAfter + 1);
  EXPECT_EQ(CountPrimitives(cancelledScript, "C_LINE"), kCancelAfter + 1);
  EXPECT_EQ(cancelledScript.substr(cancelledScript.size() - 5), "DROP\n") << "the last primitive is whole";
  EXPECT_EQ(CountPrimitives(Read(Path("out.zsc")), "C_LINE"), kLines);
}

// Commands that reach the dialog during a conversion by other ways than its
// dead buttons (posted by another part of the program) do nothing: no second
// conversion starts inside the first, Exit does not end it, Find opens no
// chooser.
TEST_F(ConvertTest, OnlyCancelActsWhileConverting) {
  const std::string drawing = Write("in.dxf", LinesDrawing(5));
  Start({drawing, Path("out.zsc")},
        {[&](HWND dialog) {
           WatchConversion(dialog, [](HWND watched, const PumpSight&) {
             for (int id : {kConvertButton, kExitButton, kSourceFindButton, kOutputFindButton})
               PostMessageA(watched, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
             return false;
           });
           EXPECT_TRUE(PressButton(dialog, kConvertButton));
         },
         [&](HWND dialog) {
           EXPECT_EQ(FieldText(dialog, kProgressLine), "5 primitives converted");
           PressExit(dialog);
         }});
  EXPECT_TRUE(platform::testing::FileDialogs().empty());
  EXPECT_EQ(CountPrimitives(Read(Path("out.zsc")), "C_LINE"), 5);
}

}  // namespace
}  // namespace converter_tests
