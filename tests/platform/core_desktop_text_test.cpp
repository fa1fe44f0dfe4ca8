// What the desktop backend makes of the programs' texts: filter patterns,
// accelerator texts and labels.
#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include "platform/fltk/menu_bar.h"
#include "platform/fltk/modal_windows.h"
#include "platform/fltk/native.h"

namespace {

using namespace platform::detail::fltk;

TEST(DesktopTextTest, FilterPatternsBecomeFltkPatterns) {
  struct Case {
    const char* patterns;
    const char* fltk;
  } cases[] = {{"*.BMP;*.DIB;*.RLE", "{*.BMP,*.DIB,*.RLE}"},
               {"*.LST", "*.LST"},
               {"*.*", "*"},
               {"*.bmp; *.tga;", "{*.bmp,*.tga}"},
               {"", "*"}};
  for (const Case& c : cases) EXPECT_EQ(FltkPattern(c.patterns), c.fltk) << c.patterns;
}

TEST(DesktopTextTest, AcceleratorTextsBecomeShortcuts) {
  struct Case {
    const char* text;
    int shortcut;
  } cases[] = {{"Alt+F4", FL_ALT | (FL_F + 4)}, {"Ctrl+O", FL_CTRL | 'o'}, {"Shift+Ctrl+S", FL_SHIFT | FL_CTRL | 's'},
               {"F1", FL_F + 1},               {"Del", FL_Delete},         {"Hyper+X", 0},
               {"Alt+", 0},                    {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(ShortcutOfAcceleratorText(c.text), c.shortcut) << c.text;
}

TEST(DesktopTextTest, LabelsKeepTheirAtSigns) {
  EXPECT_EQ(FltkLabel("a@b.bmp"), "a@@b.bmp");
  EXPECT_EQ(FltkLabel("&Open..."), "&Open...");
}

}  // namespace
