// Lets tests watch the silent error and trace channels without changing what
// they do for the program.
#pragma once

#include <string>

struct RaisedError {
  int code;
  std::string detail;  // empty when none was given
  std::string path;    // the error location set just before
  int line;
};

using ErrorHook = void (*)(const RaisedError& error, void* context);
using TraceHook = void (*)(const char* text, void* context);

// Null removes the hook. Without a hook the channels cost nothing.
void SetErrorHook(ErrorHook hook, void* context);
void SetTraceHook(TraceHook hook, void* context);
