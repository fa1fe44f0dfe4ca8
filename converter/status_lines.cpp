#include "converter/status_lines.h"

#include <cstring>

#include "converter/identifiers.h"
#include "converter/program_state.h"
#include "dxf/status.h"

namespace converter {
namespace {

// The controls hold one line each: the line end some messages carry would
// push the text out of its line on the screen.
void ShowLine(int control, const char* text) {
  char line[dxf::kStatusTextMax + 1];
  std::size_t length = strnlen(text, dxf::kStatusTextMax);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
  std::memcpy(line, text, length);
  line[length] = '\0';
  SetDlgItemTextA(ConverterWindow, control, line);
}

void ShowStatusLine(void*, const char* text) { ShowLine(kStatusLine, text); }
void ShowProgressLine(void*, const char* text) { ShowLine(kProgressLine, text); }
void Pump(void*) { PumpOneMessage(); }

constexpr dxf::StatusSink kDialogSink = {nullptr, ShowStatusLine, ShowProgressLine, Pump};

}  // namespace

void BindStatusLines() { dxf::SetStatusSink(&kDialogSink); }

void UnbindStatusLines() { dxf::SetStatusSink(nullptr); }

void PumpOneMessage() {
  if (ConverterWindow == nullptr) return;  // without a filter it would take every window's messages
  MSG msg;
  if (PeekMessageA(&msg, ConverterWindow, 0, 0, PM_REMOVE)) IsDialogMessageA(ConverterWindow, &msg);
}

}  // namespace converter
