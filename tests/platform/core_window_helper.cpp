// A second process for the cross-process window tests. It publishes one
// top-level window in the given registry, says "ready", and then either
// waits until another process raises the window (exit code 0, or 3 after ten
// seconds), vanishes at once without cleaning up ("vanish"), or receives
// WM_COPYDATA ("copy": answers with a checksum of the bytes, plus one when
// the sender's handle is a window; data 99 ends it; "copy-slow": answers
// after eight seconds). "instance" starts as a single-instance program
// does: after a byte on standard input, FindWindowA, and a window of its own
// only when none was found, under the named mutex TITLE; it says "created"
// or "found" and keeps its window until standard input closes.
#include <unistd.h>

#include "platform/kernel.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/testing.h"
#include "tests/platform/copy_data_checksum.h"
#include "platform/user.h"

namespace {

bool copyEnded = false;
bool slow = false;

LRESULT CALLBACK_Receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return DefWindowProcA(window, message, wParam, lParam);
  auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (slow) std::this_thread::sleep_for(std::chrono::seconds(8));
  if (copy->dwData == 99) copyEnded = true;
  LRESULT sum = CopyDataChecksum(copy->lpData, copy->cbData, copy->dwData);
  return sum + (wParam != 0 && IsWindow(reinterpret_cast<HWND>(wParam)) ? 1 : 0);
}

}  // namespace

// The single-instance start: one registration whatever runs at the same instant.
int StartOnce(const char* mutexName) {
  char go = 0;
  if (read(STDIN_FILENO, &go, 1) != 1) return 2;
  HANDLE mutex = CreateMutexA(nullptr, FALSE, mutexName);
  if (mutex == nullptr || WaitForSingleObject(mutex, 10000) != WAIT_OBJECT_0) return 2;
  HWND found = FindWindowA("OrvoHelperClass", nullptr);
  HWND window = nullptr;
  if (found == nullptr)
    window = CreateWindowExA(0, "OrvoHelperClass", "Instance", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  std::printf("%s\n", found != nullptr ? "found" : window != nullptr ? "created" : "failed");
  std::fflush(stdout);
  while (read(STDIN_FILENO, &go, 1) > 0) {
  }
  if (window != nullptr) DestroyWindow(window);
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: core_window_helper REGISTRY wait-raise|vanish|copy|copy-slow|instance TITLE\n");
    return 2;
  }
  platform::testing::UseWindowRegistry(argv[1]);
  WNDCLASSA windowClass{};
  bool copying = std::strncmp(argv[2], "copy", 4) == 0;
  slow = std::strcmp(argv[2], "copy-slow") == 0;
  windowClass.lpfnWndProc = copying ? CALLBACK_Receive : DefWindowProcA;
  windowClass.lpszClassName = "OrvoHelperClass";
  if (RegisterClassA(&windowClass) == 0) return 2;
  if (std::strcmp(argv[2], "instance") == 0) return StartOnce(argv[3]);
  HWND window = CreateWindowExA(0, "OrvoHelperClass", argv[3], WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) return 2;
  ShowWindow(window, SW_SHOWMINIMIZED);
  std::printf("ready\n");
  std::fflush(stdout);
  if (std::strcmp(argv[2], "vanish") == 0) _exit(0);

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (copyEnded) {
      DestroyWindow(window);
      return 0;
    }
    if (!copying && platform::testing::RaiseCount(window) > 0) {
      // Raised from its minimised state, as a second start expects.
      int code = IsIconic(window) ? 4 : 0;
      DestroyWindow(window);
      return code;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  DestroyWindow(window);
  return 3;
}
