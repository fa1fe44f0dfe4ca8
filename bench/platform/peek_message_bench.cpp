// An empty PeekMessageA, as the viewer calls it once per drawn row and the
// converter once per entity, against copying the message it would hand out.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/testing.h"
#include "platform/user.h"

namespace {

LRESULT Quiet(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// A window with a dozen children, validated, and a timer that is not due:
// what a pump sees while a drawing or a conversion runs.
HWND BusyWindow() {
  platform::testing::Reset();
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = Quiet;
  windowClass.lpszClassName = "BenchWindow";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "BenchWindow", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                nullptr, nullptr, nullptr, nullptr);
  for (int i = 0; i < 12; ++i)
    CreateWindowExA(0, "BUTTON", "Button", WS_CHILD | WS_VISIBLE, 0, i * 20, 80, 18, window,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(100 + i)), nullptr, nullptr);
  platform::testing::DispatchPending();
  SetTimer(window, 1, 5000, nullptr);
  return window;
}

void CopyMessage(benchmark::State& state) {
  MSG source{};
  MSG target{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(&source);
    std::memcpy(&target, &source, sizeof target);
    benchmark::DoNotOptimize(&target);
    benchmark::ClobberMemory();
  }
}

void EmptyPeekMessage(benchmark::State& state) {
  BusyWindow();
  MSG msg;
  for (auto _ : state) benchmark::DoNotOptimize(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  platform::testing::Reset();
}

void EmptyPeekMessageForAWindow(benchmark::State& state) {
  HWND window = BusyWindow();
  MSG msg;
  for (auto _ : state) benchmark::DoNotOptimize(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
  platform::testing::Reset();
}

}  // namespace

BENCHMARK(EmptyPeekMessage);
BENCHMARK(CopyMessage)->Name("EmptyPeekMessage/floor");
BENCHMARK(EmptyPeekMessageForAWindow);
BENCHMARK(CopyMessage)->Name("EmptyPeekMessageForAWindow/floor");
