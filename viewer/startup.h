// Start-up of the window program and its message loop.
#pragma once

#include "platform/types.h"

struct StartResult {
  HWND window;   // the shown main window; null when the program ends at once
  int exitCode;  // the exit code when it ends at once
};

// Everything before the message loop: the single-instance check, the
// defaults, the command line (argv[1] on), the window class and the window
// with their Retry/Cancel boxes, and showing the window.
StartResult StartVistrel(int argc, char** argv);

// Until the quit message, offering each message to the information window
// first while it is open. The quit message's code.
int RunMessageLoop();

// The window program: start-up, then the loop.
int VistrelMain(int argc, char** argv);
