// FLTK keys as the platform's virtual keys and characters.
#pragma once

#include "platform/types.h"

namespace platform::detail::fltk {

// The virtual key of the current FLTK key event (0 when it has none), and
// the character it types (0 when none).
UINT VirtualKeyOfEvent(char* character);

}  // namespace platform::detail::fltk
