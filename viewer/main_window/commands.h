// The menu commands of the main window.
#pragma once

#include "platform/types.h"

// Runs the command; unknown identifiers do nothing. The command's result.
LRESULT RunCommand(HWND window, int id);
