/*
 * Receives the main window's messages and passes them to the file's own handlers or to the
 * command, palette, drop and drawing code. Creation allocates the palette state and sets up View
 * and Settings, and destruction undoes this and ends the message loop. The show runs in a cycle: a
 * tick steps it, and a finished drawing arms the next tick. View.WindowDC is shared with the
 * drawing, so a paint that interrupts one has to put it back.
 */
#include "viewer/main_window/window_procedure.h"

#include <algorithm>
#include <cstdint>

#include "exec/memory.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "renio/display_settings.h"
#include "renio/offscreen.h"
#include "renio/packed_dib.h"
#include "renio/window_palette.h"
#include "viewer/file_list/entries.h"
#include "viewer/identifiers.h"
#include "viewer/main_window/commands.h"
#include "viewer/main_window/drawing_guard.h"
#include "viewer/main_window/dropped_files.h"
#include "viewer/main_window/palette_messages.h"
#include "viewer/show/menus.h"
#include "viewer/show/step_show.h"
#include "viewer/state.h"

namespace {

// The palette state goes first, while the record that points to it still exists.
// WindowPaletteState is a second pointer to the same memory and is cleared with it.
void FreeRenderContext() {
  if (RenderContext != nullptr) MemFree(RenderContext->Palette, sizeof(PaletteState));
  MemFree(RenderContext, sizeof(RenderRecord));
  RenderContext = nullptr;
  WindowPaletteState = nullptr;
}

// Without its palette state the window cannot draw: its creation is refused.
bool Create(HWND window) {
  RenderContext = static_cast<RenderRecord*>(MemAlloc(sizeof(RenderRecord), 0));
  auto* palette = static_cast<PaletteState*>(MemAlloc(sizeof(PaletteState), 0));
  if (RenderContext == nullptr || palette == nullptr) {
    // Not yet attached to RenderContext, so FreeRenderContext would not reach it.
    MemFree(palette, sizeof(PaletteState));
    FreeRenderContext();
    return false;
  }
  RenderContext->Palette = palette;
  WindowPaletteState = palette;
  // Set only once the allocations have succeeded; Destroy and Resize use it to recognise a window
  // whose creation was not completed.
  MainWindow = window;
  View.Settings = &Settings;
  View.Window = window;
  SetDisplayDefaults(&Settings.Display);
  ClassifyPaletteDevice(window);
  CreateWindowPalette(window);
  UpdateMenus(window);
  // Posted so that the show starts from the message loop, after creation has finished.
  if (!FileListEmpty()) PostMessageA(window, WM_COMMAND, CmdRun, 0);
  return true;
}

void Destroy(HWND window) {
  if (window != MainWindow) return;  // a creation that was refused
  WinHelpA(window, kHelpFile, HELP_QUIT, 0);
  FreeDib(CurrentDib);
  CurrentDib = nullptr;
  DropDeferredMessages();
  // Gives the display its static colours back and frees what creation made.
  ReleaseWindowPalette(window);
  if (View.OffscreenDC != nullptr) DestroyOffscreen(&View);
  FreeRenderContext();
  MainWindow = nullptr;
  PostQuitMessage(0);
}

// Clamps before narrowing: 40000 becomes 32767, where a plain cast would turn it negative.
std::int16_t ClientExtent(LONG extent) { return static_cast<std::int16_t>(std::clamp<LONG>(extent, 0, INT16_MAX)); }

void Resize(HWND window) {
  if (window != MainWindow) return;  // sizes before WM_CREATE are read again later
  RECT client{};
  GetClientRect(window, &client);
  std::int16_t width = ClientExtent(client.right - client.left);
  std::int16_t height = ClientExtent(client.bottom - client.top);
  // An unchanged size keeps the off-screen bitmap and the picture in it; below, the bitmap is
  // replaced by one of the new size.
  if (width == Settings.ClientWidth && height == Settings.ClientHeight) return;
  Settings.ClientWidth = width;
  Settings.ClientHeight = height;
  Settings.Display.Columns = width;
  Settings.Display.Rows = height;
  if (View.OffscreenDC != nullptr) DestroyOffscreen(&View);
  CreateOffscreen(&View);
}

// BeginPaint and EndPaint run for a minimised window too, as they validate the update region;
// without them WM_PAINT would keep coming.
void Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC drawingDC = View.WindowDC;
  View.WindowDC = BeginPaint(window, &paint);
  if (!IsIconic(window)) CopyOffscreenToWindow(&View);
  EndPaint(window, &paint);
  if (DrawingInProgress()) View.WindowDC = drawingDC;
}

// The timer repeats by itself, so it is killed to make each tick a single one; DrawOnce arms it
// again after the next picture.
void Tick(HWND window) {
  KillTimer(window, kShowTimer);
  if (Running) StepShow(window);
}

}  // namespace

LRESULT MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Has to come before the switch: the handlers below may free what a running drawing still uses.
  if (DeferDuringDrawing(message, wParam, lParam)) return 0;
  switch (message) {
    case WM_CREATE:
      // -1 makes the platform destroy the window, and its creator gets null.
      return Create(window) ? 0 : -1;
    case WM_DESTROY:
      Destroy(window);
      return 0;
    case WM_SIZE:
      Resize(window);
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_CHAR:
      // The space key only raises the flag; the drawing notices it and stops.
      if (wParam == ' ') OutputAbort = 1;
      return 0;
    case WM_COMMAND:
      return RunCommand(window, static_cast<short>(LOWORD(wParam)));
    case WM_TIMER:
      Tick(window);
      return 0;
    case WM_LBUTTONDOWN:
      Direction = -1;
      return 0;
    case WM_RBUTTONDOWN:
      Direction = +1;
      return 0;
    case WM_DROPFILES:
      AddDroppedFiles(window, reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_PALETTECHANGED:
      // The change came from this window's own realising; answering it would realise again and
      // could go on without end.
      if (reinterpret_cast<HWND>(wParam) == window) return 0;
      return RealizeWindowPalette(window);
    case WM_QUERYNEWPALETTE:
      return RealizeWindowPalette(window);
    case ShowPictureMessage:
      DrawPictureAndArmTimer(window);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
