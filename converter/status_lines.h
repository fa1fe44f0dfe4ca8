// The conversion's two status lines shown in the dialog (controls 207 and
// 208), and its message pump, which lets the dialog react between entities.
#pragma once

namespace converter {

// Installs the status lines and pump of the dialog in ConverterWindow for
// the conversions to come.
void BindStatusLines();
void UnbindStatusLines();

// Takes at most one waiting message for the dialog or its controls and hands
// it to the dialog's handling; a message it does not take is dropped.
void PumpOneMessage();

}  // namespace converter
