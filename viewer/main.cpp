// vistrel: the layer's options first, then the command-line commands. The
// picture window is not part of this program yet.
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "viewer/cli/commands.h"
#include "viewer/cli/render_command.h"

namespace {

struct Command {
  const char* option;
  int (*run)(int argc, char** argv);
};

constexpr Command kCommands[] = {
    {"--info", RunInfoCommand},
    {"--export", RunExportCommand},
    {"--render", RunRenderCommand},
    {"--help", RunHelpCommand},
    {"--version", RunVersionCommand},
};

}  // namespace

int main(int argc, char** argv) {
  const char* error = nullptr;
  if (!platform::Start(&argc, argv, &error)) {
    std::fprintf(stderr, "vistrel: %s\n", error != nullptr ? error : "invalid option");
    return kExitUsage;
  }
  if (argc >= 2) {
    for (const Command& command : kCommands)
      if (std::strcmp(argv[1], command.option) == 0) return command.run(argc, argv);
  }
  std::fprintf(stderr, "vistrel: the picture window is not available yet; use --info, --export or --help\n");
  return kExitFailure;
}
