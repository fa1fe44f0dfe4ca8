// Every FLTK event passes here first: input to a disabled window (one under a
// modal dialog or box) goes nowhere, and a dialog's keys go to the core's
// dialog manager as key messages.
#pragma once

namespace platform::detail::fltk {

void InstallEventFilter();

}  // namespace platform::detail::fltk
