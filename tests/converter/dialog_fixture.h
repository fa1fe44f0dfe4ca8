// Runs the converter's program entry on the headless backend with scripted
// user actions, in a scratch directory that also holds the settings.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/user.h"

namespace converter_tests {

using Action = std::function<void(HWND dialog)>;

// What a probe saw at one pump of the entity loop.
struct PumpSight {
  int converted;                // entities converted before this pump
  std::vector<int> enabled;     // the dialog's controls that were enabled
  std::string progress;         // status line 2
};

using OnPump = std::function<bool(HWND dialog, const PumpSight& sight)>;

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the program; each action runs, in order, when the dialog waits for
  // the user. Fails the test when the dialog ends before the last action or
  // does not end right after it.
  int Start(const std::vector<std::string>& arguments, const std::vector<Action>& actions);

  std::string Path(const std::string& name) const;
  std::string Write(const std::string& name, const std::string& text) const;
  static std::string Read(const std::string& path);
  // The orvo.ini the program reads.
  void WriteSettings(const std::string& text) const;

  // Makes a child window of the dialog that the conversion's pump reaches
  // like one of its controls. From the next Convert on, it records what the
  // dialog shows at each pump and then calls onPump, which may act as a user
  // would; watching stops when onPump returns false.
  void WatchConversion(HWND dialog, OnPump onPump = nullptr);
  const std::vector<PumpSight>& Sights() const;

 private:
  std::string directory_;
};

// The dialog's buttons and fields, and those of them enabled now.
std::vector<int> AllControls();
std::vector<int> EnabledControls(HWND dialog);
// All but Cancel: the dialog between conversions.
std::vector<int> IdleControls();

std::string FieldText(HWND dialog, int id);
void PressExit(HWND dialog);

// A drawing of count LINE entities, the n-th from (n, 0, 0) to (n, 1, 0).
std::string LinesDrawing(int count);
// How many primitives of the kind ("C_LINE") a script holds.
int CountPrimitives(const std::string& script, const std::string& kind);

}  // namespace converter_tests
