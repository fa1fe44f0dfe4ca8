// Where a program's help page is: beside the program (the build tree) or
// where an installation puts it.
#pragma once

#include <string>

namespace platform::detail {

// "vistrel.hlp" -> "<program directory>/vistrel.html" (then .htm), then
// "<program directory>/../share/vistrel/help/vistrel.html" (then .htm), then
// the name as given; empty when none exists.
std::string FindHelpPage(const std::string& requested);
std::string FindHelpPageFrom(const std::string& programDirectory, const std::string& requested);
std::string ProgramDirectory();

}  // namespace platform::detail
