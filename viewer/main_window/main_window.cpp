/*
 * Registers the main window's class and creates the window from it. Registration has to come
 * first, as creation finds the class by kClassName.
 */
#include "viewer/main_window/main_window.h"

#include "platform/user.h"
#include "viewer/identifiers.h"
#include "viewer/main_window/window_procedure.h"
#include "viewer/state.h"

bool RegisterMainWindowClass() {
  WNDCLASSA windowClass{};
  // CS_OWNDC gives the window one DC of its own, whose settings last between uses; the redraw
  // styles repaint the whole client area when its size changes.
  windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProcedure;
  windowClass.hInstance = ProgramInstance;
  windowClass.hIcon = LoadIconA(ProgramInstance, kIconName);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A class brush given as a system colour is the colour's index plus one, which keeps index 0
  // distinct from a null brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszMenuName = kMenuName;
  windowClass.lpszClassName = kClassName;
  return RegisterClassA(&windowClass) != 0;
}

// No sizing border and no maximise box: only the program sizes the window.
HWND CreateMainWindow() {
  return CreateWindowExA(WS_EX_ACCEPTFILES, kClassName, kCaption, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                         CW_USEDEFAULT, CW_USEDEFAULT, GetSystemMetrics(SM_CXSCREEN) / 2,
                         GetSystemMetrics(SM_CYSCREEN) / 2, nullptr, nullptr, ProgramInstance, nullptr);
}
