// What the desktop backend makes of the programs' texts: filter patterns,
// accelerator texts and labels.
#include <FL/Enumerations.H>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
  // FLTK writes alternatives in braces, separated by commas. Blanks and a trailing semicolon are
  // dropped, and both "*.*" and an empty text become "*", which also matches names without a dot.
  for (const Case& c : cases) EXPECT_EQ(FltkPattern(c.patterns), c.fltk) << c.patterns;
}

// The chooser never opens on its own idea of a start (a recent-files view):
// the directory asked for, else the one of the name given, else the current one.
TEST(DesktopTextTest, FileChoosersStartInTheDirectoryAskedFor) {
  namespace fs = std::filesystem;
  // The process id keeps concurrent runs out of each other's tree.
  fs::path root = fs::temp_directory_path() / ("orvo-start-" + std::to_string(::getpid()));
  fs::create_directories(root / "images" / "sub");
  fs::create_directories(root / "here");
  fs::path before = fs::current_path();
  // The current directory belongs to the whole process. It is set to "here" so that the fallback
  // has a known value, and relative requests resolve against it: "../images" becomes root/images.
  fs::current_path(root / "here");
  const std::string images = (root / "images").string(), here = (root / "here").string();
  struct Case {
    std::string initialDir;
    std::string initialName;
    std::string expected;
  } cases[] = {
      {"", "", here},
      {images, "", images},
      {images, images + "/sub/x.bmp", images},
      {"", images + "/sub/x.bmp", images + "/sub"},
      {"", "x.bmp", here},
      {"../images", "", images},
      {images + "/../here/", "", here + "/"},
      {(root / "missing").string(), "", here},
      {"", (root / "missing/x.bmp").string(), here},
  };
  // A directory that was given wins over the one in the name. Missing directories fall back to the
  // current one, and ".." is folded while a trailing slash stays.
  for (const Case& c : cases) {
    platform::detail::FileDialogRequest request;
    request.initialDir = c.initialDir;
    request.initialName = c.initialName;
    EXPECT_EQ(StartDirectory(request), c.expected) << c.initialDir << " | " << c.initialName;
  }
  // Restored before the tree is removed, or later tests would run in a deleted directory.
  fs::current_path(before);
  fs::remove_all(root);
}

TEST(DesktopTextTest, AcceleratorTextsBecomeShortcuts) {
  struct Case {
    const char* text;
    int shortcut;
  } cases[] = {{"Alt+F4", FL_ALT | (FL_F + 4)}, {"Ctrl+O", FL_CTRL | 'o'}, {"Shift+Ctrl+S", FL_SHIFT | FL_CTRL | 's'},
               {"F1", FL_F + 1},               {"Del", FL_Delete},         {"Hyper+X", 0},
               {"Alt+", 0},                    {"", 0}};
  // Letters map to lower case, as in FL_CTRL | 'o'. An unknown modifier or a missing key gives 0,
  // which is no shortcut.
  for (const Case& c : cases) EXPECT_EQ(ShortcutOfAcceleratorText(c.text), c.shortcut) << c.text;
}

TEST(DesktopTextTest, LabelsKeepTheirAtSigns) {
  // FLTK reads a single @ in a label as the start of a symbol; doubled, it is drawn as one.
  EXPECT_EQ(FltkLabel("a@b.bmp"), "a@@b.bmp");
  EXPECT_EQ(FltkLabel("&Open..."), "&Open...");
}

}  // namespace
