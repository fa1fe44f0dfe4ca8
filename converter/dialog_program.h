// The converter as a dialog program: up to three command-line texts (source,
// output, scale) fill its fields; with all three it converts at once and
// closes itself.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace converter {

// The process exit status: 0 when the dialog was left through Exit; after a
// start with all three arguments, what the conversion came to, as the batch
// run tells it (0 converted, 1 failed, 130 cancelled).
int TessaryMain(HINSTANCE instance, const std::vector<std::string>& arguments);

}  // namespace converter
