// vistrel: the layer's options first, then the command-line commands, which
// never open a window; everything else is the picture window.
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "viewer/cli/commands.h"
#include "viewer/cli/render_command.h"
#include "viewer/show.h"
#include "viewer/startup.h"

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

// Running the window without a screen is only for those who ask for it.
bool AskedForHeadless(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--headless") == 0) return true;
  return false;
}

// The first argument that is not the layer's own names a command.
bool StartsCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0 || std::strncmp(argv[i], "--display=", 10) == 0) continue;
    for (const Command& command : kCommands)
      if (std::strcmp(argv[i], command.option) == 0) return true;
    return false;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool headless = AskedForHeadless(argc, argv);
  // The commands never open a window, so they never take the display.
  if (StartsCommand(argc, argv)) platform::PreferHeadless();
  const char* error = nullptr;
  if (!platform::Start(&argc, argv, &error)) {
    std::fprintf(stderr, "vistrel: %s\n", error != nullptr ? error : "invalid option");
    return kExitUsage;
  }
  ApplyReaderSettings();
  if (argc >= 2) {
    for (const Command& command : kCommands)
      if (std::strcmp(argv[1], command.option) == 0) return command.run(argc, argv);
  }
  if (platform::CurrentBackend() == platform::Backend::Headless && !headless) {
    std::fprintf(stderr,
                 "vistrel: the picture window needs a display, and none could be opened (is DISPLAY set?).\n"
                 "Without one, use --info, --export or --render; see vistrel --help.\n");
    return kExitFailure;
  }
  return VistrelMain(argc, argv);
}
