// A small desktop program for the real-window tests: a window with a menu,
// a drawing, a timer that changes the drawing, and a dialog opened from the
// menu. It says on standard output what happened, one line each. With
// --prefer-headless it only says which backend it got.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/user.h"

namespace {

constexpr UINT kDialogCommand = 100;
constexpr UINT kExitCommand = 101;
constexpr UINT_PTR kTimer = 1;
constexpr UINT_PTR kTicker = 2;  // every 200 ms: timers and menu changes during an open menu
constexpr int kClientWidth = 240;
constexpr int kClientHeight = 160;
// The window opens smaller and grows at once, as a viewer fits its first
// picture, racing the window manager's handling of the first map.
constexpr int kFirstClientWidth = 180;
constexpr int kFirstClientHeight = 100;

constexpr platform::MenuTemplateItem kMenu[] = {
    {0, "&File", 0, MF_POPUP},
    {1, "&Dialog...", kDialogCommand, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "E&xit\tAlt+F4", kExitCommand, 0},
};

// Texts as tight as the programs' templates have them: one line that just
// fits its rectangle in the template's font, and one meant to wrap onto two.
constexpr platform::DialogControlTemplate kDialogControls[] = {
    {"STATIC", "&Name", -1, SS_LEFT, 5, 8, 30, 8},
    {"EDIT", "", 10, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 40, 6, 80, 12},
    {"STATIC", "Bit planes", -1, SS_LEFT, 5, 30, 35, 8},
    {"STATIC", "Bits/pixel", -1, SS_LEFT, 5, 45, 35, 8},
    {"STATIC", "&ZSC Output File", -1, SS_LEFT, 60, 30, 40, 24},
    {"BUTTON", "Ok", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 62, 45, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 70, 62, 45, 14},
};
constexpr platform::DialogTemplate kDialog{DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 20, 20, 130, 84,
                                           "E2E Dialog", "MS Sans Serif", 8, kDialogControls};

bool timerFired = false;
bool minimised = false;

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

INT_PTR CALLBACK_Dialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    Say("dialog-open");
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  RECT area{left, top, right, bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

LRESULT CALLBACK_Window(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      Fill(dc, 0, 0, kClientWidth / 2, kClientHeight, RGB(255, 0, 0));
      Fill(dc, kClientWidth / 2, 0, kClientWidth, kClientHeight, RGB(0, 0, 255));
      if (timerFired) Fill(dc, 20, 20, 60, 60, RGB(0, 255, 0));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kTicker) {
        // The menu changes under an open popup, as a program's menus do.
        static bool checked = false;
        checked = !checked;
        CheckMenuItem(GetMenu(window), kDialogCommand, checked ? MF_CHECKED : MF_UNCHECKED);
        Say("tick");
        return 0;
      }
      KillTimer(window, kTimer);
      timerFired = true;
      InvalidateRect(window, nullptr, FALSE);
      Say("timer");
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kDialogCommand) {
        INT_PTR result = DialogBoxParamA(platform::ProgramInstance(), "E2E_DIALOG", window, CALLBACK_Dialog, 0);
        std::printf("dialog-closed %d\n", static_cast<int>(result));
        std::fflush(stdout);
      } else if (LOWORD(wParam) == kExitCommand) {
        PostMessageA(window, WM_CLOSE, 0, 0);
      }
      return 0;
    case WM_SIZE:
      std::printf("size %dx%d\n", LOWORD(static_cast<UINT_PTR>(lParam)), HIWORD(static_cast<UINT_PTR>(lParam)));
      std::fflush(stdout);
      if (wParam == SIZE_MINIMIZED && !minimised) {
        minimised = true;
        Say(IsIconic(window) ? "minimised" : "minimised but not iconic");
      } else if (wParam == SIZE_RESTORED && minimised) {
        minimised = false;
        Say(IsIconic(window) ? "restored but iconic" : "restored");
      }
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // --prefer-headless: says which backend Start chose after PreferHeadless, and ends.
  const bool preferHeadless = argc > 1 && std::strcmp(argv[1], "--prefer-headless") == 0;
  if (preferHeadless) platform::PreferHeadless();
  const char* error = nullptr;
  if (!platform::Start(&argc, argv, &error)) {
    std::fprintf(stderr, "window_program: %s\n", error);
    return 2;
  }
  if (preferHeadless) {
    Say(platform::CurrentBackend() == platform::Backend::Headless ? "headless" : "desktop");
    return 0;
  }
  if (platform::CurrentBackend() != platform::Backend::Desktop) {
    std::fprintf(stderr, "window_program: no display\n");
    return 2;
  }
  platform::RegisterMenuResource("E2E_MENU", kMenu);
  platform::RegisterDialogResource("E2E_DIALOG", kDialog);
  std::vector<unsigned char> orange(16 * 16 * 4);
  for (std::size_t i = 0; i < orange.size(); i += 4) {
    orange[i] = 255;
    orange[i + 1] = 128;
    orange[i + 2] = 0;
    orange[i + 3] = 255;
  }
  platform::RegisterIconResource("E2E_ICON", 16, 16, orange.data());
  WNDCLASSA windowClass{};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = CALLBACK_Window;
  windowClass.hInstance = platform::ProgramInstance();
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hIcon = LoadIconA(platform::ProgramInstance(), "E2E_ICON");
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszMenuName = "E2E_MENU";
  windowClass.lpszClassName = "E2EWindowClass";
  if (RegisterClassA(&windowClass) == 0) return 3;
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT first{0, 0, kFirstClientWidth, kFirstClientHeight};
  AdjustWindowRectEx(&first, style, TRUE, 0);
  HWND window = CreateWindowExA(0, "E2EWindowClass", "E2E Window", style, 100, 100, first.right - first.left,
                                first.bottom - first.top, nullptr, nullptr, platform::ProgramInstance(), nullptr);
  if (window == nullptr) return 3;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  RECT rect{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&rect, style, TRUE, 0);
  SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
  Say("grown");
  SetTimer(window, kTimer, 300, nullptr);
  SetTimer(window, kTicker, 200, nullptr);
  Say("started");
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  Say("ended");
  return static_cast<int>(msg.wParam);
}
