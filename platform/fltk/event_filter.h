// Every FLTK event passes here first: input to a disabled window (one under a
// modal dialog or box) goes nowhere, a dialog's keys go to the core's
// dialog manager as key messages, and a program window's keys to its
// procedure.
#pragma once

namespace platform::detail::fltk {

void InstallEventFilter();

}  // namespace platform::detail::fltk
