#include "exec/report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "exec/channel_hooks.h"
#include "platform/user.h"

namespace {

// Field sizes of the report: path 127, message 99, box text 179 and caption
// 29 characters, each with its terminating zero.
constexpr std::size_t kPathSize = 128;
constexpr std::size_t kMessageSize = 100;
constexpr std::size_t kBoxTextSize = 180;
constexpr int kCaptionSize = 30;

struct Location {
  char path[kPathSize];
  int line;
};

Location reportLocation;
Location errorLocation;

ErrorHook errorHook = nullptr;
void* errorHookContext = nullptr;
TraceHook traceHook = nullptr;
void* traceHookContext = nullptr;

void Store(Location& location, const char* path, int line) {
  std::snprintf(location.path, sizeof location.path, "%s", path != nullptr ? path : "");
  location.line = line;
}

}  // namespace

void SetErrorHook(ErrorHook hook, void* context) {
  errorHook = hook;
  errorHookContext = context;
}

void SetTraceHook(TraceHook hook, void* context) {
  traceHook = hook;
  traceHookContext = context;
}

void SetReportLocation(const char* path, int line) { Store(reportLocation, path, line); }

int ReportError(const char* format, ...) {
  HWND focus = GetFocus();
  char caption[kCaptionSize] = "Orvo 3D";
  if (focus != nullptr) GetClassNameA(focus, caption, kCaptionSize);

  char message[kMessageSize] = {};
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);

  // Formatted whole, then cut: the cut is the box's rule, not an accident.
  char full[kPathSize + kMessageSize + 16];
  int length = std::snprintf(full, sizeof full, "%s (%d): %s", reportLocation.path, reportLocation.line, message);
  char text[kBoxTextSize];
  std::size_t kept = length < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(length), sizeof text - 1);
  std::memcpy(text, full, kept);
  text[kept] = '\0';
  MessageBoxA(focus, text, caption, MB_OK | MB_ICONINFORMATION);
  return 0;
}

int SetErrorLocation(const char* path, int line) {
  Store(errorLocation, path, line);
  return 0;
}

int RaiseError(int code, const char* detail) {
  if (errorHook != nullptr)
    errorHook(RaisedError{code, detail != nullptr ? detail : "", errorLocation.path, errorLocation.line},
              errorHookContext);
  return 0;
}

void TraceMessage(const char* format, ...) {
  if (traceHook == nullptr) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  traceHook(text, traceHookContext);
}
