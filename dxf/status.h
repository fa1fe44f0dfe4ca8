// The two status lines and the message pump of a conversion. The program
// installs a sink that shows them (the dialog's controls, or the terminal);
// without one they go nowhere.
#pragma once

#include <string>
#include <vector>

namespace dxf {

// Longest status text shown; longer texts are cut.
inline constexpr int kStatusTextMax = 99;

struct StatusSink {
  void* context;
  // Status line 1: messages and traces. Each text replaces the one before.
  void (*showStatus)(void* context, const char* text);
  // Status line 2: the running count and the final result.
  void (*showProgress)(void* context, const char* text);
  // Called once per entity; may set CancelFlag.
  void (*pumpOneMessage)(void* context);
};

// The sink stays installed until replaced; null removes it.
void SetStatusSink(const StatusSink* sink);

// While a capture is set, every status-line-1 text shown is also appended
// to it (recorded block expansions replay them). Null ends the capture.
void CaptureStatus(std::vector<std::string>* into);

void ShowStatus(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ShowProgress(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PumpOneMessage();

}  // namespace dxf
