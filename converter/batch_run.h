// Converting from the command line without a window: the status lines go to
// the terminal and progress to standard error.
#pragma once

#include <cstdio>

namespace converter {

struct BatchOptions {
  const char* source;
  const char* output;
  const char* scale;
  bool verbose;
};

// The process exit status: 0 converted, 1 failed, 2 for a scale that is not
// a positive finite number, 130 cancelled.
int RunBatch(const BatchOptions& options);

// "tessary: FILE: reason" for the last failed conversion.
void PrintFailure(std::FILE* to);
// The output named is the file or pipe standard output goes to.
bool WritesToStandardOutput(const char* output);
// The scale text gives a positive finite factor.
bool IsUsableScale(const char* text);

}  // namespace converter
