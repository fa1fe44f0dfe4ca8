// A desktop program for the real-window input tests: one window with a menu
// that says on standard output, one line each, the keys ("key 0x25"), the
// characters ("char n"), the wheel ("wheel -120"), the files dropped on it
// ("drop /a.bmp"), and the sizes it gets, the work area at start, and full
// screen going on and off (F11 toggles it). The key m opens a message box
// "E2E Modal" over the window ("answer 1" when it is answered); with
// --box-first a box "E2E Box" comes before the window exists. Closing the
// window says "close" and ends it.
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/user.h"

namespace {

constexpr UINT kExitCommand = 101;
constexpr platform::MenuTemplateItem kMenu[] = {
    {0, "&File", 0, MF_POPUP},
    {1, "E&xit", kExitCommand, 0},
};

void Say(const char* format, long a = 0, long b = 0, long c = 0, long d = 0) {
  std::printf(format, a, b, c, d);
  std::printf("\n");
  std::fflush(stdout);
}

LRESULT CALLBACK_Window(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
      FillRect(dc, &client, green);
      DeleteObject(green);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_KEYDOWN:
      Say("key 0x%02lX", static_cast<long>(wParam));
      if (wParam == VK_F11) {
        BOOL on = !IsWindowFullScreen(window);
        SetWindowFullScreen(window, on);
        Say(on ? "fullscreen on" : "fullscreen off");
      }
      return 0;
    case WM_CHAR:
      if (wParam >= 32 && wParam < 127) Say("char %c", static_cast<long>(wParam));
      if (wParam == 'm') Say("answer %ld", MessageBoxA(window, "Drop files on the window now.", "E2E Modal", MB_OK));
      return 0;
    case WM_DROPFILES: {
      HDROP drop = reinterpret_cast<HDROP>(wParam);
      UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        char name[MAX_PATH];
        DragQueryFileA(drop, i, name, sizeof name);
        std::printf("drop %s\n", name);
      }
      std::fflush(stdout);
      DragFinish(drop);
      return 0;
    }
    case WM_MOUSEWHEEL: Say("wheel %ld", GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_SIZE:
      Say("size %ldx%ld", LOWORD(static_cast<UINT_PTR>(lParam)), HIWORD(static_cast<UINT_PTR>(lParam)));
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kExitCommand) PostMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      Say("close");
      DestroyWindow(window);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* error = nullptr;
  if (!platform::Start(&argc, argv, &error) || platform::CurrentBackend() != platform::Backend::Desktop) {
    std::fprintf(stderr, "input_program: no display\n");
    return 2;
  }
  platform::RegisterMenuResource("INPUT_MENU", kMenu);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = CALLBACK_Window;
  windowClass.hInstance = platform::ProgramInstance();
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszMenuName = "INPUT_MENU";
  windowClass.lpszClassName = "E2EInputClass";
  if (RegisterClassA(&windowClass) == 0) return 3;
  if (argc > 1 && std::strcmp(argv[1], "--box-first") == 0)
    Say("answer %ld", MessageBoxA(nullptr, "No window exists yet.", "E2E Box", MB_OK | MB_ICONEXCLAMATION));
  RECT area{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  Say("workarea %ld %ld %ld %ld", area.left, area.top, area.right, area.bottom);
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  // The window opens smaller and grows to its size at once, as a viewer
  // fits its first picture.
  RECT first{0, 0, 160, 120};
  AdjustWindowRectEx(&first, style, TRUE, 0);
  HWND window = CreateWindowExA(WS_EX_ACCEPTFILES, "E2EInputClass", "E2E Input", style, 120, 140,
                                first.right - first.left, first.bottom - first.top, nullptr, nullptr,
                                platform::ProgramInstance(), nullptr);
  if (window == nullptr) return 3;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  RECT rect{0, 0, 300, 200};
  AdjustWindowRectEx(&rect, style, TRUE, 0);
  SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
  Say("started");
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  Say("ended");
  return 0;
}
