// What the common dialogs share with tests and backends.
#pragma once

#include <string>

namespace platform::detail {

// Where the process was before a file dialog changed the directory; empty
// when none did. A reset goes back there.
const std::string& DirectoryBeforeFileDialogs();
void ResetFileDialogs();
// Case-insensitive match of a name against patterns such as "*.bmp;*.DIB".
bool MatchesFilterPatterns(const std::string& patterns, const std::string& name);

}  // namespace platform::detail
