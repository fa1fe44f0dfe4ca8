#include "platform/testing.h"

#include "platform/core/core_reset.h"

namespace platform::testing {

void Reset() {
  StopFailingAllocations();
  ResetAllocationCounts();
  FailProfileWrites(0);
  platform::detail::ResetWindowCore();
  ClearMessageBoxes();
  ResetGdi();
}

}  // namespace platform::testing
