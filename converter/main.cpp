// tessary: DXF drawings to ZSC scene scripts.
#include <cstdio>
#include <string_view>

#include "converter/batch_run.h"
#include "converter/command_line.h"
#include "converter/dialog_program.h"
#include "platform/backend.h"
#include "platform/resources.h"

namespace {

// With a display and without --batch, every start is the converter dialog
// (more than three arguments fill its fields with the first three); without
// one, only the batch run of three.
bool RunsDialog(const converter::CommandLine& line) {
  if (line.batch || line.unknownOption) return false;
  return platform::CurrentBackend() == platform::Backend::Desktop;
}

// A batch run, --help and --version never open a window, so they keep off
// the display even where there is one.
bool NeverOpensWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--batch" || arg == "--help" || arg == "--version") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const char* error = nullptr;
  if (NeverOpensWindow(argc, argv)) platform::PreferHeadless();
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
    default: break;
  }
  if (RunsDialog(line)) return converter::TessaryMain(platform::ProgramInstance(), line.arguments);
  if (line.action == converter::CommandLine::Action::Usage) {
    std::fprintf(stderr, "tessary: %s\n%s", line.error.c_str(), converter::UsageText());
    return 2;
  }
  const converter::BatchOptions options = {line.arguments[0].c_str(), line.arguments[1].c_str(),
                                           line.arguments[2].c_str(), line.verbose};
  return converter::RunBatch(options);
}
