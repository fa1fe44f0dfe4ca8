// The programs that write a person's files, as the output table runs them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace outputs::testing {

struct Writer {
  const char* name;
  // argv that writes output, from the inputs in base; large: an input whose
  // output is large enough to fill a small disk or to be stopped half-way.
  std::function<std::vector<std::string>(const std::string& base, const std::string& output, bool large)> command;
  int failureStatus;
  // What the program prints (standard error, then standard output) when the
  // output cannot be written for the errno value reason.
  std::function<std::string(const std::string& output, int reason)> failureMessage;
  // The file holds what the writer writes.
  std::function<bool(const std::string& text)> isNewText;
  bool canTerminate;  // runs long enough with a large input to be stopped half-way
};

// Writes the inputs every writer needs into base.
void PrepareInputs(const std::string& base);
const std::vector<Writer>& Writers();

}  // namespace outputs::testing
