// Dropped files inside the core: the drop a backend or a test delivers.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::detail {

// Posts WM_DROPFILES to the window, or the nearest of its ancestors, that
// accepts files; false when none does. A window disabled meanwhile (under a
// modal dialog or box) gets its drops, in order, when it is enabled again.
bool DeliverDroppedFiles(HWND window, const std::vector<std::string>& names, POINT point);
// Posts the drops held for the window; releases those of windows that are gone.
void DeliverHeldDrops(HWND window);
int LiveDrops();
void ResetDrops();
// Turns a text/uri-list (file:// URIs or plain paths, one a line) into paths.
std::vector<std::string> PathsFromUriList(const std::string& list);

}  // namespace platform::detail
