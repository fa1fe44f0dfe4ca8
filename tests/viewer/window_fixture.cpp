/*
 * Runs the viewer inside the test process and handles its messages by hand. Helpers that start the
 * program, send commands or pass time end by settling, so title, menu, size and pixels are read
 * after the effects. Windows are destroyed and their messages handled before the data behind them
 * is freed.
 */
#include "tests/viewer/window_fixture.h"

#include <cstdio>

#include "resio/load_picture.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/startup.h"
#include "viewer/state.h"

namespace viewer_tests {

void WindowTest::SetUp() {
  // The base comes first: it makes the directory that Path needs, and its platform reset must
  // precede the settings below.
  ViewerTest::SetUp();
  platform::testing::UseWindowRegistry(Path("windows"));
  platform::testing::SetScreenSize(1024, 768);
}

void WindowTest::TearDown() {
  if (State.MainWindow != nullptr) DestroyWindow(State.MainWindow);
  Settle();
  ViewerTest::TearDown();
}

void WindowTest::StartOver() {
  if (State.MainWindow != nullptr) DestroyWindow(State.MainWindow);
  Settle();
  FreeAllEntries();
  FreePicture(CurrentPicture);
  platform::testing::Reset();
  ResetProgramState();
  // Set up again after the reset as in SetUp; the directory stays, so files already written serve
  // the next start.
  platform::testing::UseWindowRegistry(Path("windows"));
  platform::testing::SetScreenSize(1024, 768);
}

HWND WindowTest::Start(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"vistrel"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These point into the strings of words, which must not grow from here on.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  StartResult result = StartVistrel(static_cast<int>(words.size()), argv.data());
  exitCode_ = result.exitCode;
  if (result.window != nullptr) Settle();
  return result.window;
}

void WindowTest::Wait(unsigned milliseconds) {
  platform::testing::AdvanceTime(milliseconds);
  Settle();
}

void WindowTest::Command(UINT id) {
  PostMessageA(State.MainWindow, WM_COMMAND, id, 0);
  Settle();
}

bool WindowTest::Choose(UINT id) {
  bool chosen = platform::testing::ChooseMenuItem(State.MainWindow, id);
  Settle();
  return chosen;
}

std::string WindowTest::Option(const char* option, int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%d", option, value);
  return text;
}

std::string WindowTest::Title() { return platform::testing::WindowText(State.MainWindow); }
bool WindowTest::Enabled(UINT id) { return platform::testing::MenuItem(State.MainWindow, id).enabled; }
bool WindowTest::PopupEnabled(int position) { return platform::testing::MenuBarItem(State.MainWindow, position).enabled; }

void WindowTest::ClientSize(int* width, int* height) {
  RECT client{};
  GetClientRect(State.MainWindow, &client);
  *width = client.right - client.left;
  *height = client.bottom - client.top;
}

unsigned WindowTest::Pixel(int x, int y) {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  // Has bits above 0xRRGGBB, so a failed read cannot equal a colour.
  if (!platform::testing::ReadWindowPixels(State.MainWindow, &width, &height, &rgb)) return 0xFFFFFFFFu;
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
  // Three bytes per pixel, row after row: at width 200, pixel (5, 2) starts at (2 * 200 + 5) * 3 =
  // 1215.
  const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  return (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
}

std::vector<std::string> WindowTest::ShowTitles(int steps, unsigned delayMs) {
  std::vector<std::string> titles = {Title()};
  // The starting title counts as a step, so 3 steps wait at most twice. Running is tested before
  // the wait, so the title after the step that ends the show is kept.
  while (static_cast<int>(titles.size()) < steps && State.Running) {
    Wait(delayMs);
    titles.push_back(Title());
  }
  return titles;
}

}  // namespace viewer_tests
