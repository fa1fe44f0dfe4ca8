// Finding and raising top-level windows of other processes of the same user.
// Each process with top-level windows listens on a socket in a private
// per-user directory and describes each window (class, title) in a small
// file beside it; entries of processes that are gone are removed when found.
#pragma once

#include <string>

#include "platform/core/backend_seam.h"  // ServiceRaiseRequests, RaiseListenerDescriptor
#include "platform/user.h"

namespace platform::detail {

void PublishTopLevel(HWND window);    // on creation and every title change
void UnpublishTopLevel(HWND window);  // on destruction
HWND FindRemoteWindow(const char* className, const char* title);
bool IsRemoteWindow(HWND window);
bool RemoteWindowText(HWND window, std::string* title, std::string* className);
bool RaiseRemoteWindow(HWND window);
// WM_COPYDATA to a window of another process: the receiver's result, or 0
// when it cannot be reached or does not answer in time.
LRESULT SendRemoteCopyData(HWND window, HWND sender, const COPYDATASTRUCT& copy);
void ResetCrossProcess();
// The directory used, for tests; empty = the per-user default.
void SetWindowRegistryDirectory(const std::string& directory);
std::string WindowRegistryDirectory();

}  // namespace platform::detail
