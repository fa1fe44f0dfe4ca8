// Puts the window core back into its state at start, for tests.
#pragma once

namespace platform::detail {

void ResetWindowCore();

}  // namespace platform::detail
