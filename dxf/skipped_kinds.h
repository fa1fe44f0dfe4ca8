// Entities that no primitive can show, counted by kind for the closing
// status line ("skipped: 12 TEXT, 3 MTEXT").
#pragma once

#include <string_view>

namespace dxf {

void CountSkipped(std::string_view kind);
void ForgetSkipped();
// Shows the counts in status line 1; nothing when none was skipped.
void ShowSkipped();

}  // namespace dxf
