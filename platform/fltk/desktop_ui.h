// The desktop backend: FLTK windows for the core's windows.
#pragma once

namespace platform::detail::fltk {

// Opens the display and puts the desktop backend in charge; false when no
// display can be opened.
bool StartDesktop();
bool DisplayAvailable();

}  // namespace platform::detail::fltk
