// Converting from the command line without a window: the status lines go to
// the terminal and progress to standard error.
#pragma once

namespace converter {

struct BatchOptions {
  const char* source;
  const char* output;
  const char* scale;
  bool verbose;
};

// The process exit status.
int RunBatch(const BatchOptions& options);

}  // namespace converter
