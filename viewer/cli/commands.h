// The command-line commands of vistrel that need no window. Each takes the
// program's arguments (after the layer's own options are removed), argv[1]
// being the command's option, and returns the exit status.
#pragma once

int RunInfoCommand(int argc, char** argv);
int RunExportCommand(int argc, char** argv);
int RunHelpCommand(int argc, char** argv);
int RunVersionCommand(int argc, char** argv);

// Exit statuses of the commands.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // a file did not load or could not be written
constexpr int kExitUsage = 2;    // the command line itself is wrong
