// Putting the headless platform back into its state at start.
#include "platform/core/core_reset.h"
#include "platform/headless/headless_ui.h"
#include "platform/testing.h"

namespace platform::testing {

void Reset() {
  StopFailingAllocations();
  ResetAllocationCounts();
  FailProfileWrites(0);
  RefuseUnnamedTemporaries(false);
  platform::detail::ResetWindowCore();
  platform::detail::ResetHeadless();
  ClearMessageBoxes();
  ResetGdi();
}

}  // namespace platform::testing
