// Start-up of the window program and its message loop.
//
//   the command line  options set the show's values, every other argument is a name
//   the second start  names handed to a running instance
//   start-up          the single-instance check, the defaults, the command line,
//                     the class and the window
//   the loop          until the quit message
#pragma once

#include <string>

#include "platform/types.h"

// --- the command line
// 1 to go on, 0 when the program must end (an invalid option, or a name that
// could not be added; a message has said why, except for a pattern without
// matches). Options start with '-' ("-1".."-4", "-d<seconds>", "-r<passes>",
// and "-R" alone: directories named after it add the pictures below them too);
// one leading '@' of a name is dropped.
int ParseArgument(const char* argument);

// A decimal number read as C's atoi does (leading white space, an optional
// sign, digits; none gives 0), held to the range of int instead of overflowing.
int DecimalValue(const char* text);

// --- the second start
// WM_COPYDATA from a second start: dwData kHandedNamesTag, lpData the names,
// each absolute and ended by a zero.
constexpr ULONG_PTR kHandedNamesTag = 0x56535452;  // "VSTR"
constexpr const char* kStartMutexName = "VistrelStart";
constexpr DWORD kStartLockPatience = 10000;  // milliseconds
// A name as the running instance must see it, from wherever it runs.
std::string AbsoluteName(const char* name);

// --- start-up
// The exit status of a start that ended before the window existed: an
// invalid option, a name that could not be added, a cancelled retry.
constexpr int kStartFailed = 1;
// Internal: the running instance did not take the names; this start goes on.
constexpr int kNotHandedOver = -1;

struct StartResult {
  HWND window;   // the shown main window; null when the program ends at once
  int exitCode;  // the exit code when it ends at once
};

// Everything before the message loop: the single-instance check, the
// defaults, the command line (argv[1] on), the window class and the window
// with their Retry/Cancel boxes, and showing the window.
StartResult StartVistrel(int argc, char** argv);

// --- the loop
// Until the quit message, offering each message to the information window
// first while it is open. The quit message's code.
int RunMessageLoop();

// The window program: start-up, then the loop.
int VistrelMain(int argc, char** argv);
