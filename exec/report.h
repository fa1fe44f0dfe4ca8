// The report box for faults of the runtime itself, and the silent error and
// trace channels.
#pragma once

void SetReportLocation(const char* path, int line);
// Shows a modal information box "path (line): message"; always 0.
int ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

int SetErrorLocation(const char* path, int line);
// Silent: neither shown nor stored. Always 0.
int RaiseError(int code, const char* detail = nullptr);
void TraceMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
