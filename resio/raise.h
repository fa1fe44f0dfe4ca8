// Records where a reader failed and why, on the silent error channel.
#pragma once

#include "exec/report.h"

// Always 0, so a reader can fail with `return Raise(...)`.
inline int Raise(const char* module, int line, int code, const char* detail = nullptr) {
  SetErrorLocation(module, line);
  RaiseError(code, detail);
  return 0;
}
