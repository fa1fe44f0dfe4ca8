// A fixture for window-core tests: a fresh headless platform, a private
// window registry, and a window class whose procedure records every message
// and lets a test answer some of them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/user.h"

namespace core_test {

namespace pt = platform::testing;

struct Recorded {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// A static local in an inline function gives one log to all sources that include this header,
// built at first use. Nothing trims it by itself: it grows until SetUp or the test clears it.
inline std::vector<Recorded>& Log() {
  static std::vector<Recorded> log;
  return log;
}
inline Handler& CurrentHandler() {
  static Handler handler;
  return handler;
}

// Logging comes before the handler, so a message that a test answers is still counted, and
// messages sent while one is handled follow it in the log. An empty optional passes the message on
// to DefWindowProcA; a result of 0 is an answer and stops there.
inline LRESULT CALLBACK_Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back({window, message, wParam, lParam});
  if (CurrentHandler()) {
    if (std::optional<LRESULT> result = CurrentHandler()(window, message, wParam, lParam)) return *result;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

constexpr const char* kClassName = "CoreTestClass";

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pt::Reset();
    Log().clear();
    CurrentHandler() = nullptr;
    // Must be a writable array: mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/orvo-core-test-XXXXXX";
    registry_ = mkdtemp(pattern);
    pt::UseWindowRegistry(registry_);
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = CALLBACK_Record;
    windowClass.lpszClassName = kClassName;
    // A class may name a system colour in place of a brush handle. The plus one keeps colour index
    // 0 apart from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }

  // The handler goes first because it may refer to locals of the test body, which has already
  // returned.
  void TearDown() override {
    CurrentHandler() = nullptr;
    pt::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(registry_, ignored);
  }

  void Handle(Handler handler) { CurrentHandler() = std::move(handler); }

  HWND MakeWindow(DWORD style = WS_OVERLAPPEDWINDOW, int width = 200, int height = 150, DWORD exStyle = 0,
                  HMENU menu = nullptr) {
    return CreateWindowExA(exStyle, kClassName, "Test", style, 10, 20, width, height, nullptr, menu, nullptr,
                           nullptr);
  }

  // The messages in the log for the window, in order, limited to those listed (all when empty).
  static std::vector<UINT> Messages(HWND window, std::vector<UINT> only = {}) {
    // Entries are matched by handle value alone, so the history of a destroyed window can still be
    // read.
    std::vector<UINT> messages;
    for (const Recorded& entry : Log())
      if (entry.window == window && (only.empty() || std::count(only.begin(), only.end(), entry.message)))
        messages.push_back(entry.message);
    return messages;
  }

  static int Count(HWND window, UINT message) {
    return static_cast<int>(std::count_if(Log().begin(), Log().end(), [&](const Recorded& entry) {
      return entry.window == window && entry.message == message;
    }));
  }

  std::string registry_;
};

}  // namespace core_test
