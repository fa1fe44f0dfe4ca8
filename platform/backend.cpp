/*
 * Keeps the process-wide choice of backend and emulated display, and takes the options that steer
 * it out of the command line. TakeLayerOptions stores the display kind directly but hands the
 * headless flag back to its caller, which records the backend through SetBackend. The state is
 * plain variables without locking.
 */
#include "platform/backend.h"

#include <cstring>
#include <string_view>

#include "platform/backend_start.h"

namespace platform {
namespace {

Backend backend = Backend::Headless;
DisplayKind displayKind = DisplayKind::TrueColor;
bool headlessPreferred = false;

struct KindName {
  DisplayKind kind;
  const char* name;
};

constexpr KindName kKindNames[] = {
    {DisplayKind::TrueColor, "truecolor"},
    {DisplayKind::HiColor, "hicolor"},
    {DisplayKind::Palette256, "palette256"},
    {DisplayKind::Palette16, "palette16"},
};

}  // namespace

bool ParseDisplayKind(const char* text, DisplayKind* kind) {
  for (const KindName& entry : kKindNames) {
    if (std::strcmp(entry.name, text) == 0) {
      *kind = entry.kind;
      return true;
    }
  }
  return false;
}

const char* DisplayKindName(DisplayKind kind) {
  for (const KindName& entry : kKindNames)
    if (entry.kind == kind) return entry.name;
  // Reached only for a value outside the table.
  return "truecolor";
}

namespace detail {

bool TakeLayerOptions(int* argc, char** argv, bool* headless, const char** error) {
  int kept = 1;
  *headless = false;
  for (int i = 1; i < *argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--headless") {
      *headless = true;
      continue;
    }
    if (arg.starts_with("--display=")) {
      if (!ParseDisplayKind(argv[i] + std::strlen("--display="), &displayKind)) {
        if (error != nullptr) *error = "unknown display kind (use truecolor, hicolor, palette256 or palette16)";
        return false;
      }
      continue;
    }
    // Kept arguments slide down over removed ones, in order: {prog, --headless, a} becomes {prog,
    // a} with a count of 2.
    argv[kept++] = argv[i];
  }
  *argc = kept;
  // Restores the null that ends an argument vector; kept is at most the old count, so this needs
  // the usual slot after the last argument.
  argv[kept] = nullptr;
  return true;
}

bool HeadlessPreferred() { return headlessPreferred; }
void SetBackend(Backend chosen) { backend = chosen; }

}  // namespace detail

void PreferHeadless() { headlessPreferred = true; }

Backend CurrentBackend() { return backend; }
DisplayKind CurrentDisplayKind() { return displayKind; }
void SetDisplayKind(DisplayKind kind) { displayKind = kind; }

}  // namespace platform
