// The window program started in this process on the headless backend, with
// helpers to drive it as a user would and to read what it shows.
#pragma once

#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/user.h"
#include "tests/viewer/viewer_fixture.h"

namespace viewer_tests {

class WindowTest : public ViewerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program with these arguments and lets it settle. Null when it
  // ended before its window existed; the exit code is then in exitCode_.
  HWND Start(const std::vector<std::string>& arguments = {});
  int ExitCode() const { return exitCode_; }
  // Ends the program started and puts everything back as before the first
  // start, for a table of cases that each start it.
  void StartOver();

  static void Settle() { platform::testing::DispatchPending(); }
  // Lets virtual time pass, then handles what fell due.
  static void Wait(unsigned milliseconds);
  static void Command(UINT id);  // chooses a menu item, whether enabled or not
  static bool Choose(UINT id);   // as the user does: false when the item is disabled

  // "-r3" and the like.
  static std::string Option(const char* option, int value);
  static std::string Title();
  static bool Enabled(UINT id);
  static bool PopupEnabled(int position);
  static void ClientSize(int* width, int* height);
  // The colour of a client pixel, 0xRRGGBB.
  static unsigned Pixel(int x, int y);

  // The titles the window had after each show step, reading the show to its
  // end (or for at most `steps` steps) with `delayMs` between steps.
  std::vector<std::string> ShowTitles(int steps, unsigned delayMs);

 private:
  int exitCode_ = -1;
};

}  // namespace viewer_tests
