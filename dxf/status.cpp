#include "dxf/status.h"

#include <cstdarg>
#include <cstdio>

namespace dxf {
namespace {

StatusSink installed = {nullptr, nullptr, nullptr, nullptr};

void Show(void (*show)(void*, const char*), const char* format, va_list args) {
  if (show == nullptr) return;
  char text[kStatusTextMax + 1];
  std::vsnprintf(text, sizeof text, format, args);
  show(installed.context, text);
}

}  // namespace

void SetStatusSink(const StatusSink* sink) {
  installed = sink != nullptr ? *sink : StatusSink{nullptr, nullptr, nullptr, nullptr};
}

void ShowStatus(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Show(installed.showStatus, format, args);
  va_end(args);
}

void ShowProgress(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Show(installed.showProgress, format, args);
  va_end(args);
}

void PumpOneMessage() {
  if (installed.pumpOneMessage != nullptr) installed.pumpOneMessage(installed.context);
}

}  // namespace dxf
