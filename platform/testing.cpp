#include "platform/testing.h"

namespace platform::testing {

void Reset() {
  StopFailingAllocations();
  ResetAllocationCounts();
  FailProfileWrites(0);
  ClearMessageBoxes();
}

}  // namespace platform::testing
