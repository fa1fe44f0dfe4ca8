// Where a program's help page is: beside the program.
#pragma once

#include <string>

namespace platform::detail {

// "vistrel.hlp" -> "<program directory>/vistrel.html" (then .htm, then the
// name as given); empty when none exists.
std::string FindHelpPage(const std::string& requested);
std::string ProgramDirectory();

}  // namespace platform::detail
