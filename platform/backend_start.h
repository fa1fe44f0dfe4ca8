// What a backend's Start shares with the core: the layer's own options and
// the choice it records. The desktop backend's Start (in platform_fltk)
// opens the display when it can; the headless one's (in platform_headless)
// never does. A program links one of them.
#pragma once

#include "platform/backend.h"

namespace platform::detail {

// Takes --display=KIND and --headless out of the arguments; false, with a
// message in *error, when KIND is unknown.
bool TakeLayerOptions(int* argc, char** argv, bool* headless, const char** error);
bool HeadlessPreferred();
void SetBackend(Backend backend);

}  // namespace platform::detail
