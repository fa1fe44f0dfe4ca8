// The text size of dialog controls on the desktop.
#pragma once

namespace platform::detail::fltk {

// The largest size of FLTK's sans font whose dialog base units, measured as
// the platform measures them (the average width of the 52 letters, the line
// height), are those the templates were laid out with. Texts then fit the
// rectangles they were designed for, in whatever font the desktop has.
int DialogTextSize();

}  // namespace platform::detail::fltk
