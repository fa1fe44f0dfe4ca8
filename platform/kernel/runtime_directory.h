// Private per-user directories for what processes of one user share at run
// time (window registry, named locks).
#pragma once

#include <string>

namespace platform::detail {

// "$XDG_RUNTIME_DIR/<leaf>", else "/tmp/<leaf>-<uid>": created if missing,
// and used only when it is a directory of this user that nobody else may
// enter (not a link). Empty when neither is usable.
std::string PrivateRuntimeDirectory(const std::string& leaf);
// The same checks for a directory given by name.
bool IsPrivateDirectory(const std::string& path);

}  // namespace platform::detail
