// Test hooks of the platform layer: what a test needs to drive the programs
// through the headless backend and to see what they did.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::testing {

// ---- allocation failures
enum class AllocKind { Local, Global, Any };
// Makes the nth allocation of the kind from now on fail (1 = the next one);
// with every = true, that one and all after it fail. n = 0 turns failures off.
void FailAllocation(AllocKind kind, int nth, bool every = false);
void StopFailingAllocations();
// Allocations of the kind made since the last reset (successful or not).
int AllocationCount(AllocKind kind);
void ResetAllocationCounts();
// Outstanding local and global blocks, to check that nothing leaked.
int LiveBlocks(AllocKind kind);
// Makes the next LocalFree or GlobalFree report failure (the block stays).
void FailNextFree();

// ---- settings files
// Makes the next n writes of a profile file fail before the new file replaces
// the old one.
void FailProfileWrites(int n);

// ---- message boxes
struct MessageBoxRecord {
  HWND owner;
  std::string text;
  std::string caption;
  UINT style;
  int answer;
};
// Answers for the next message boxes, in order; without one a box gets its
// first button.
void AnswerMessageBoxes(std::vector<int> answers);
const std::vector<MessageBoxRecord>& MessageBoxes();
void ClearMessageBoxes();

// Puts the headless backend back into its state at start.
void Reset();

}  // namespace platform::testing
