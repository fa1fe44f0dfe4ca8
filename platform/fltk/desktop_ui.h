// The desktop backend: FLTK windows for the core's windows.
#pragma once

namespace platform::detail::fltk {

// Opens the display and puts the desktop backend in charge; false when no
// display can be opened.
bool StartDesktop();
bool DisplayAvailable();
// Redraws the client areas whose pixels changed since they were shown, from
// a loop that is not the program's (an open menu's).
void PresentChangedWindows();

}  // namespace platform::detail::fltk
