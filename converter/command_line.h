// The converter's command line: tessary [options] SOURCE OUTPUT SCALE.
#pragma once

#include <string>
#include <vector>

namespace converter {

struct CommandLine {
  enum class Action { Convert, Help, Version, Usage };
  Action action = Action::Usage;
  bool batch = false;    // never the dialog, even with a display
  bool verbose = false;  // every status-line-1 message as it comes
  std::vector<std::string> arguments;  // what is not an option
  std::string error;                   // why the action is Usage, if known
  bool unknownOption = false;          // the Usage comes from an option, not the count
};

// argv without the platform layer's own options.
CommandLine ParseCommandLine(int argc, char** argv);

const char* UsageText();
const char* HelpText();

}  // namespace converter
