// tessary: DXF drawings to ZSC scene scripts.
#include <cstdio>

#include "converter/batch_run.h"
#include "converter/command_line.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
  const char* error = nullptr;
  if (!platform::Start(&argc, argv, &error)) {
    std::fprintf(stderr, "tessary: %s\n%s", error != nullptr ? error : "bad option", converter::UsageText());
    return 2;
  }
  const converter::CommandLine line = converter::ParseCommandLine(argc, argv);
  switch (line.action) {
    case converter::CommandLine::Action::Help:
      std::fputs(converter::HelpText(), stdout);
      return 0;
    case converter::CommandLine::Action::Version:
      std::printf("tessary %s\n", TESSARY_VERSION);
      return 0;
    case converter::CommandLine::Action::Usage:
      // With a display and without --batch, the converter dialog takes these
      // starts (no arguments, or only a source and output) once it exists.
      std::fprintf(stderr, "tessary: %s\n%s", line.error.c_str(), converter::UsageText());
      return 2;
    case converter::CommandLine::Action::Convert:
      break;
  }
  // Three arguments convert at once. With a display and without --batch the
  // dialog will run this same conversion in its window and close itself;
  // until it exists, both run here.
  const converter::BatchOptions options = {line.arguments[0].c_str(), line.arguments[1].c_str(),
                                           line.arguments[2].c_str(), line.verbose};
  return converter::RunBatch(options);
}
