// The conversion's two status lines shown in the dialog (controls 207 and
// 208), and its message pump, which lets the dialog react between entities.
//
// A conversion can report thousands of texts a second, many more than a
// screen can show or anyone read. While a conversion runs, each line
// therefore keeps its newest text and hands it to its control at most every
// kRefreshMs, and always before the pump hands on a message and when the
// conversion ends: whenever anything can look at a control, it holds the
// newest text.
#pragma once

namespace converter {

inline constexpr unsigned kRefreshMs = 20;

// Installs the status lines and pump of the dialog in ConverterWindow for
// the conversions to come.
void BindStatusLines();
void UnbindStatusLines();

// Empties both lines at once.
void ClearStatusLines();
// Hands every newer text to its control (the Convert command does, when the
// conversion has ended).
void FlushStatusLines();

// The text status line 2 ended with (the result of the last conversion).
const char* FinalProgressText();

// Takes at most one waiting message for the dialog or its controls and hands
// it to the dialog's handling; a message it does not take is dropped.
void PumpOneMessage();

}  // namespace converter
