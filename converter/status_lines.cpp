#include "converter/status_lines.h"

#include <cstring>

#include "converter/identifiers.h"
#include "converter/program_state.h"
#include "dxf/status.h"
#include "platform/user.h"

namespace converter {
namespace {

struct StatusLine {
  int id;
  HWND control = nullptr;
  char text[dxf::kStatusTextMax + 1] = {};
  bool newer = false;  // text is not in the control yet
  DWORD shownAt = 0;
};

StatusLine lines[] = {{kStatusLine}, {kProgressLine}};
StatusLine& statusLine = lines[0];
StatusLine& progressLine = lines[1];

void Hand(StatusLine& line) {
  SetWindowTextA(line.control, line.text);
  line.newer = false;
  line.shownAt = GetTickCount();
}

// The controls hold one line each: the line end some messages carry would
// push the text out of its line on the screen.
void Show(StatusLine& line, const char* text) {
  std::size_t length = strnlen(text, dxf::kStatusTextMax);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
  std::memcpy(line.text, text, length);
  line.text[length] = '\0';
  line.newer = true;
  if (!Converting || GetTickCount() - line.shownAt >= kRefreshMs) Hand(line);
}

void ShowStatusLine(void*, const char* text) { Show(statusLine, text); }
void ShowProgressLine(void*, const char* text) { Show(progressLine, text); }
void Pump(void*) { PumpOneMessage(); }

constexpr dxf::StatusSink kDialogSink = {nullptr, ShowStatusLine, ShowProgressLine, Pump};

}  // namespace

void BindStatusLines() {
  for (StatusLine& line : lines) {
    line.control = GetDlgItem(ConverterWindow, line.id);
    line.text[0] = '\0';
    line.newer = false;
    line.shownAt = GetTickCount() - kRefreshMs;
  }
  dxf::SetStatusSink(&kDialogSink);
}

void UnbindStatusLines() {
  dxf::SetStatusSink(nullptr);
  for (StatusLine& line : lines) line.control = nullptr;
}

void ClearStatusLines() {
  for (StatusLine& line : lines) {
    line.text[0] = '\0';
    Hand(line);
  }
}

void FlushStatusLines() {
  for (StatusLine& line : lines)
    if (line.newer) Hand(line);
}

const char* FinalProgressText() { return progressLine.text; }

void PumpOneMessage() {
  if (ConverterWindow == nullptr) return;  // without a filter it would take every window's messages
  MSG msg;
  if (!PeekMessageA(&msg, ConverterWindow, 0, 0, PM_REMOVE)) return;
  FlushStatusLines();
  IsDialogMessageA(ConverterWindow, &msg);
}

}  // namespace converter
