// Runs a program with fixed arguments, its standard streams on files.
#pragma once

#include <string>
#include <vector>

// The exit status, or -1 when the program could not be run or did not exit.
// An empty input means /dev/null; an empty error file discards the stream.
int RunTool(const std::vector<std::string>& args, const std::string& in, const std::string& out,
            const std::string& err = "");
