// FLTK keys as the platform's virtual keys and characters.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform::detail::fltk {

// The virtual key of an FLTK key (Fl::event_key()) with the text it typed
// (Fl::event_text()): 0 when it has none. *character is the character it
// types, 0 when none.
UINT VirtualKeyOf(int key, std::string_view text, char* character);
// The same for the current FLTK key event.
UINT VirtualKeyOfEvent(char* character);

}  // namespace platform::detail::fltk
