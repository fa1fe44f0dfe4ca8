// The main window.
//
//   the window        class registration and creation
//   fitting           the window sized to the picture divided by the scale
//   command table     {id, run, replacesPicture, keys, characters} for every command
//   drawing guard     messages that arrive while a drawing runs
//   palette messages  realising the window palette
//   drops             files dropped on the window, and names a second start hands over
//   the procedure     creation, destruction, size, paint, keys, mouse, wheel, timer
#include "viewer/window.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "exec/memory.h"
#include "exec/report.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "renio/display_settings.h"
#include "renio/offscreen.h"
#include "renio/packed_dib.h"
#include "renio/show_picture.h"
#include "renio/window_palette.h"
#include "resio/picture.h"
#include "viewer/alerts.h"
#include "viewer/dialogs.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/show.h"
#include "viewer/startup.h"
#include "viewer/state.h"

// --- the window

bool RegisterMainWindowClass() {
  WNDCLASSA windowClass{};
  windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProcedure;
  windowClass.hInstance = State.ProgramInstance;
  windowClass.hIcon = LoadIconA(State.ProgramInstance, kIconName);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszMenuName = kMenuName;
  windowClass.lpszClassName = kClassName;
  return RegisterClassA(&windowClass) != 0;
}

// No sizing border and no maximise box: only the program sizes the window.
HWND CreateMainWindow() {
  return CreateWindowExA(WS_EX_ACCEPTFILES, kClassName, kCaption, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                         CW_USEDEFAULT, CW_USEDEFAULT, GetSystemMetrics(SM_CXSCREEN) / 2,
                         GetSystemMetrics(SM_CYSCREEN) / 2, nullptr, nullptr, State.ProgramInstance, nullptr);
}

// --- fitting

namespace {

constexpr UINT kFitFlags = SWP_SHOWWINDOW | SWP_NOZORDER;

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

}  // namespace

void ReducedPictureSize(int* width, int* height) {
  int scale = std::clamp(Scale, 1, 4);
  *width = std::max(0, static_cast<int>(CurrentPicture->Width)) / scale;
  *height = std::max(0, static_cast<int>(CurrentPicture->Height)) / scale;
}

void CheckWindowFit(HWND window) {
  if (CurrentPicture == nullptr || State.FullScreen) return;
  int width = 0;
  int height = 0;
  ReducedPictureSize(&width, &height);
  RECT client{};
  GetClientRect(window, &client);
  if (Width(client) != width || Height(client) != height) FitWindowToPicture(window);
}

namespace {

RECT WorkArea() {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// The window keeps its top-left corner unless that would carry it past the
// work area; a window larger than the work area is held to it, so every
// part of it can be seen and reached.
void PlaceWithin(HWND window, const RECT& frame, int width, int height) {
  RECT area = WorkArea();
  width = std::min(width, Width(area));
  height = std::min(height, Height(area));
  int left = std::max(std::min<int>(frame.left, area.right - width), area.left);
  int top = std::max(std::min<int>(frame.top, area.bottom - height), area.top);
  SetWindowPos(window, nullptr, left, top, width, height, kFitFlags);
}

}  // namespace

void FitWindowToPicture(HWND window) {
  if (State.FullScreen) return;
  int width = 0;
  int height = 0;
  ReducedPictureSize(&width, &height);
  if (width == State.LastFittedWidth && height == State.LastFittedHeight) return;
  State.LastFittedWidth = width;
  State.LastFittedHeight = height;

  RECT frame{};
  GetWindowRect(window, &frame);
  int frameWidth = std::max(width + 2 * GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CXMIN));
  int frameHeight = height + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER) +
                    GetSystemMetrics(SM_CYMENU);
  PlaceWithin(window, frame, frameWidth, frameHeight);

  // The menu bar may take more or less room than one line.
  RECT client{};
  GetWindowRect(window, &frame);
  GetClientRect(window, &client);
  if (Height(client) == height) return;
  frameHeight = Height(frame) - Height(client) + height;
  PlaceWithin(window, frame, frameWidth, frameHeight);
}

// --- command table

namespace {

INT_PTR RunDialog(HWND window, int resource, DLGPROC procedure) {
  return DialogBoxParamA(State.ProgramInstance, MAKEINTRESOURCEA(static_cast<WORD>(resource)), window, procedure, 0);
}

LRESULT Open(HWND window) {
  OpenFileCommand(window);
  return 0;
}

LRESULT Exit(HWND window) {
  if (State.Running) {
    State.Running = 0;
    KillTimer(window, kShowTimer);
  }
  PostMessageA(window, WM_CLOSE, 0, 0);
  return 0;
}

LRESULT Add(HWND window) {
  if (AddFileCommand(window)) UpdateMenus(window);
  return 0;
}

LRESULT List(HWND window) { return RunDialog(window, kFileListDialog, FileListProcedure); }

LRESULT Clear(HWND window) {
  if (ClearList(window)) {
    State.Running = 0;
    UpdateMenus(window);
  }
  return 0;
}

LRESULT Save(HWND window) { return SaveListFile(window); }

LRESULT Run(HWND window) {
  if (FileListEmpty()) return 0;
  State.PassCount = 0;
  State.CurrentEntry = FirstEntry();
  State.Running = 1;
  UpdateMenus(window);
  StepShow(window);
  return 0;
}

// Continue stays available until the next menu update.
LRESULT Stop(HWND window) {
  KillTimer(window, kShowTimer);
  State.Running = 0;
  UpdateMenus(window);
  EnableMenuItem(GetMenu(window), CmdContinue, MF_BYCOMMAND | MF_ENABLED);
  DrawMenuBar(window);
  return 0;
}

LRESULT Continue(HWND window) {
  State.Running = 1;
  UpdateMenus(window);
  StepShow(window);
  return 0;
}

LRESULT Display(HWND window) { return RunDialog(window, kDisplayOptionsDialog, DisplayOptionsProcedure); }

LRESULT WindowSize(HWND window) {
  RunDialog(window, kWindowOptionsDialog, WindowOptionsProcedure);
  return 0;
}

LRESULT Information(HWND window) {
  HMENU menu = GetMenu(window);
  if (InfoWindow == nullptr) {
    InfoWindow = CreateDialogParamA(State.ProgramInstance, MAKEINTRESOURCEA(kInformationDialog), window,
                                    ImageInformationProcedure, 0);
    if (InfoWindow != nullptr) {
      ShowWindow(InfoWindow, SW_SHOW);
      if (CurrentPicture != nullptr) SendMessageA(InfoWindow, RefreshMessage, 0, 0);
      CheckMenuItem(menu, CmdInformation, MF_BYCOMMAND | MF_CHECKED);
    }
  } else {
    SendMessageA(InfoWindow, WM_CLOSE, 0, 0);
    CheckMenuItem(menu, CmdInformation, MF_BYCOMMAND | MF_UNCHECKED);
  }
  DrawMenuBar(window);
  return 0;
}

LRESULT Index(HWND window) {
  WinHelpA(window, kHelpFile, HELP_CONTENTS, 0);
  return 0;
}

LRESULT About(HWND window) {
  RunDialog(window, kAboutDialog, AboutProcedure);
  return 0;
}

template <HandStep step>
LRESULT StepTo(HWND window) {
  StepByHand(window, step);
  return 0;
}

// The scales of Window Options, 1 (full size) to 4; the picture shown is
// fitted and drawn again at once.
void ChangeScale(HWND window, int scale) {
  scale = std::clamp(scale, 1, 4);
  if (scale == Scale) return;
  Scale = scale;
  if (CurrentPicture == nullptr) return;
  CheckWindowFit(window);
  PostMessageA(window, ShowPictureMessage, 0, 0);
}

LRESULT Larger(HWND window) {
  ChangeScale(window, Scale - 1);
  return 0;
}

LRESULT Smaller(HWND window) {
  ChangeScale(window, Scale + 1);
  return 0;
}

// The picture at the top left of the whole screen, without frame or menu
// bar; leaving gives the window its place back, fitted to the picture shown
// now. Either way it is drawn again on the new client.
LRESULT FullScreen(HWND window) {
  bool on = !State.FullScreen;
  State.FullScreen = on;
  State.View.FullScreen = on;
  if (!SetWindowFullScreen(window, on ? TRUE : FALSE)) {
    State.FullScreen = State.View.FullScreen = !on;
    return 0;
  }
  if (!on) {
    State.LastFittedWidth = State.LastFittedHeight = -1;
    CheckWindowFit(window);
  }
  PostMessageA(window, ShowPictureMessage, 0, 0);
  return 0;
}

// Escape leaves full screen first, and quits from the window.
LRESULT Leave(HWND window) { return State.FullScreen ? FullScreen(window) : Exit(window); }

// A command that frees or replaces the picture, the off-screen bitmap or the
// palette under a running drawing waits for that drawing to end. Keys run
// commands too: virtual keys as they go down, characters as typed (so shift
// and the keyboard's layout count).
struct CommandEntry {
  int id;
  LRESULT (*run)(HWND window);
  bool replacesPicture;
  std::array<UINT, 3> keys = {};
  const char* characters = "";
};

const CommandEntry kCommands[] = {
    {CmdOpen, Open, true},
    {CmdExit, Exit, false, {}, "q"},
    {CmdAdd, Add, false},
    {CmdList, List, false},
    {CmdClear, Clear, false},
    {CmdSave, Save, false},
    {CmdRun, Run, true},
    {CmdStop, Stop, false},
    {CmdContinue, Continue, true},
    {CmdDisplay, Display, false},
    {CmdWindow, WindowSize, true},
    {CmdInformation, Information, false},
    {CmdIndex, Index, false},
    {CmdAbout, About, false},
    {CmdNext, StepTo<HandStep::Next>, true, {VK_RIGHT, VK_NEXT}, "n"},
    {CmdPrevious, StepTo<HandStep::Previous>, true, {VK_LEFT, VK_PRIOR, VK_BACK}, "p"},
    {CmdFirst, StepTo<HandStep::First>, true, {VK_HOME}},
    {CmdLast, StepTo<HandStep::Last>, true, {VK_END}},
    {CmdLarger, Larger, true, {}, "+"},
    {CmdSmaller, Smaller, true, {}, "-"},
    {CmdFullScreen, FullScreen, true, {VK_F11}, "f"},
    {CmdLeave, Leave, true, {VK_ESCAPE}},
};

const CommandEntry* FindCommand(int id) {
  for (const CommandEntry& command : kCommands)
    if (command.id == id) return &command;
  return nullptr;
}

// The command of a key going down; 0 for none.
int CommandOfKey(WPARAM key) {
  for (const CommandEntry& command : kCommands)
    for (UINT bound : command.keys)
      if (bound != 0 && bound == key) return command.id;
  return 0;
}

// The command of a typed character; 0 for none.
int CommandOfCharacter(WPARAM character) {
  if (character == 0 || character > 0x7F) return 0;
  for (const CommandEntry& command : kCommands)
    if (std::strchr(command.characters, static_cast<int>(character)) != nullptr) return command.id;
  return 0;
}

// Unknown identifiers do nothing. The command's result.
LRESULT RunCommand(HWND window, int id) {
  const CommandEntry* command = FindCommand(id);
  return command != nullptr ? command->run(window) : 0;
}

int CommandId(WPARAM wParam) { return static_cast<short>(LOWORD(wParam)); }

}  // namespace

// --- drawing guard
//
// The drawing dispatches the window's messages between its rows; a message
// whose handler would free or replace the picture, the off-screen bitmap or
// the palette under it (a show step, a command marked so above, a size change,
// another drawing, closing) stops the drawing after its row, as the space key
// does, and is carried out once the drawing has ended, in the order the
// messages came.

namespace {

struct SetAside {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const SetAside&) const = default;
};

// Identical messages are kept once, so the store never fills: there are
// fewer kinds of deferred message than places.
std::array<SetAside, 32> deferred;
std::size_t deferredCount = 0;
bool drawing = false;

bool ReplacesWhatIsDrawn(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_TIMER:
    case WM_SIZE:
    case WM_CLOSE:
    case ShowPictureMessage:
      return true;
    case WM_COMMAND: {
      const CommandEntry* command = FindCommand(CommandId(wParam));
      return command != nullptr && command->replacesPicture;
    }
    default:
      return false;
  }
}

bool TakeDeferred(SetAside* next) {
  if (deferredCount == 0) return false;
  *next = deferred[0];
  std::move(deferred.begin() + 1, deferred.begin() + deferredCount, deferred.begin());
  --deferredCount;
  return true;
}

UINT TimerPeriod(int seconds) {
  if (seconds <= 0) return 0;
  return static_cast<UINT>(std::min(seconds, INT_MAX / 1000)) * 1000u;
}

// Without its off-screen copy a picture cannot be drawn whole nor painted
// again; the person is told, and the window shows what it can.
void DrawOnce(HWND window) {
  if (CurrentPicture != nullptr && State.View.OffscreenDC == nullptr && !IsIconic(window))
    MessageBoxA(window, kCannotAllocateBitmap, kCaption, MB_OK);
  drawing = true;
  ShowCurrentPicture(&State.View);
  drawing = false;
  if (State.Running && State.CurrentEntry != nullptr) SetTimer(window, kShowTimer, TimerPeriod(State.Delay), nullptr);
}

// True when the message was set aside for after the drawing.
bool DeferDuringDrawing(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!drawing || !ReplacesWhatIsDrawn(message, wParam)) return false;
  OutputAbort = 1;
  SetAside item{message, wParam, lParam};
  auto end = deferred.begin() + deferredCount;
  if (std::find(deferred.begin(), end, item) == end && deferredCount < deferred.size()) deferred[deferredCount++] = item;
  return true;
}

// The ShowPictureMessage handler: draws CurrentPicture (unless the window is
// minimised), arms the show's timer while the show runs and has a next
// entry, then carries out what was set aside meanwhile.
void DrawPictureAndArmTimer(HWND window) {
  bool draw = true;
  while (draw) {
    draw = false;
    if (!IsIconic(window)) DrawOnce(window);
    // Another drawing asked for meanwhile is made here, not by recursion;
    // whatever was set aside after it waits for the end of that drawing.
    SetAside next{};
    while (!draw && IsWindow(window) && TakeDeferred(&next)) {
      if (next.message == ShowPictureMessage)
        draw = true;
      else
        MainWindowProcedure(window, next.message, next.wParam, next.lParam);
    }
  }
}

// Forgets what was set aside (a window that is being destroyed).
void DropDeferredMessages() { deferredCount = 0; }

}  // namespace

// --- palette messages

namespace {

// Selects and realises the window palette in the window's DC and selects the
// previous palette back; when entries were remapped and the window is not
// minimised, repaints from the off-screen copy. The count of remapped entries.
LRESULT RealizeWindowPalette(HWND window) {
  HDC dc = GetDC(window);
  HPALETTE palette = WindowPaletteState != nullptr ? WindowPaletteState->Palette : nullptr;
  HPALETTE previous = SelectPalette(dc, palette, FALSE);
  if (previous == nullptr) TraceMessage("SelectPalette failed");
  UINT remapped = RealizePalette(dc);
  if (previous != nullptr) SelectPalette(dc, previous, FALSE);
  if (remapped != 0 && !IsIconic(window)) {
    // A running drawing keeps the DC it draws with.
    HDC drawingDC = State.View.WindowDC;
    State.View.WindowDC = dc;
    CopyOffscreenToWindow(&State.View);
    if (drawing) State.View.WindowDC = drawingDC;
  }
  ReleaseDC(window, dc);
  return static_cast<LRESULT>(remapped);
}

}  // namespace

// --- drops

namespace {

// Adds each dropped name in order with AddName, stopping at the first that
// fails; a name longer than the 259 characters of a full name is refused.
void AddDroppedFiles(HWND window, HDROP drop) {
  UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT index = 0; index < count; ++index) {
    if (DragQueryFileA(drop, index, nullptr, 0) >= static_cast<UINT>(kWorkNameSize)) {
      ShowError(window, kNameTooLong);
      break;
    }
    char name[kWorkNameSize] = {};
    DragQueryFileA(drop, index, name, sizeof name);
    if (!AddName(window, name)) break;
  }
  DragFinish(drop);
  UpdateMenus(window);
}

// The names a second start handed over join the list as dropped names do,
// and a show that is not running starts from the first of them. The data
// is valid only while the message is handled, so the names are added at
// once; the show's first step waits for a running drawing as Continue does.
LRESULT TakeHandedNames(HWND window, const COPYDATASTRUCT* data) {
  if (data == nullptr || data->dwData != kHandedNamesTag || data->lpData == nullptr) return 0;
  const char* at = static_cast<const char*>(data->lpData);
  const char* end = at + data->cbData;
  FileEntry* last = LastEntry();
  while (at < end) {
    std::size_t length = strnlen(at, static_cast<std::size_t>(end - at));
    std::string name(at, length);
    at += length + 1;
    if (name.empty()) continue;
    if (name.size() >= static_cast<std::size_t>(kWorkNameSize)) {
      ShowError(window, kNameTooLong);
      break;
    }
    if (!AddName(window, name.c_str())) break;
  }
  UpdateMenus(window);
  FileEntry* first = last != nullptr ? NextEntry(last) : FirstEntry();
  if (!State.Running && first != nullptr) {
    State.CurrentEntry = first;
    State.PassCount = 0;
    PostMessageA(window, WM_COMMAND, CmdContinue, 0);
  }
  return 1;
}

}  // namespace

// --- the procedure

namespace {

void FreeRenderContext() {
  if (State.RenderContext != nullptr) MemFree(State.RenderContext->Palette, sizeof(PaletteState));
  MemFree(State.RenderContext, sizeof(RenderRecord));
  State.RenderContext = nullptr;
  WindowPaletteState = nullptr;
}

// Without its palette state the window cannot draw: its creation is refused.
bool Create(HWND window) {
  State.RenderContext = static_cast<RenderRecord*>(MemAlloc(sizeof(RenderRecord), 0));
  auto* palette = static_cast<PaletteState*>(MemAlloc(sizeof(PaletteState), 0));
  if (State.RenderContext == nullptr || palette == nullptr) {
    MemFree(palette, sizeof(PaletteState));
    FreeRenderContext();
    return false;
  }
  State.RenderContext->Palette = palette;
  WindowPaletteState = palette;
  State.MainWindow = window;
  State.View.Settings = &State.Settings;
  State.View.Window = window;
  SetDisplayDefaults(&State.Settings.Display);
  ClassifyPaletteDevice(window);
  CreateWindowPalette(window);
  UpdateMenus(window);
  if (!FileListEmpty()) PostMessageA(window, WM_COMMAND, CmdRun, 0);
  return true;
}
void Destroy(HWND window) {
  if (window != State.MainWindow) return;  // a creation that was refused
  WinHelpA(window, kHelpFile, HELP_QUIT, 0);
  FreeDib(CurrentDib);
  CurrentDib = nullptr;
  DropDeferredMessages();
  // Gives the display its static colours back and frees what creation made.
  ReleaseWindowPalette(window);
  if (State.View.OffscreenDC != nullptr) DestroyOffscreen(&State.View);
  FreeRenderContext();
  State.MainWindow = nullptr;
  PostQuitMessage(0);
}

std::int16_t ClientExtent(LONG extent) { return static_cast<std::int16_t>(std::clamp<LONG>(extent, 0, INT16_MAX)); }

void Resize(HWND window) {
  if (window != State.MainWindow) return;  // sizes before WM_CREATE are read again later
  RECT client{};
  GetClientRect(window, &client);
  std::int16_t width = ClientExtent(client.right - client.left);
  std::int16_t height = ClientExtent(client.bottom - client.top);
  if (width == State.Settings.ClientWidth && height == State.Settings.ClientHeight) return;
  State.Settings.ClientWidth = width;
  State.Settings.ClientHeight = height;
  State.Settings.Display.Columns = width;
  State.Settings.Display.Rows = height;
  if (State.View.OffscreenDC != nullptr) DestroyOffscreen(&State.View);
  CreateOffscreen(&State.View);
}

void Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC drawingDC = State.View.WindowDC;
  State.View.WindowDC = BeginPaint(window, &paint);
  if (!IsIconic(window)) CopyOffscreenToWindow(&State.View);
  EndPaint(window, &paint);
  if (drawing) State.View.WindowDC = drawingDC;
}

void Tick(HWND window) {
  KillTimer(window, kShowTimer);
  if (State.Running) StepShow(window);
}

// Through the procedure, so a command that replaces the picture waits for a
// running drawing as a menu command does.
LRESULT RunBoundCommand(HWND window, int id) {
  if (id == 0) return 0;
  return MainWindowProcedure(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

// The space key stops a drawing, as it always has; other characters may
// run a command.
void Character(HWND window, WPARAM character) {
  if (character == ' ') {
    OutputAbort = 1;
    return;
  }
  RunBoundCommand(window, CommandOfCharacter(character));
}

// Turning the wheel away from the user (up) goes back a picture, towards
// the user (down) goes on, one picture per notch; a finer wheel adds up its
// turns to whole notches.
void Wheel(HWND window, WPARAM wParam) {
  State.WheelTurn += GET_WHEEL_DELTA_WPARAM(wParam);
  while (State.WheelTurn >= WHEEL_DELTA) {
    State.WheelTurn -= WHEEL_DELTA;
    RunBoundCommand(window, CmdPrevious);
  }
  while (State.WheelTurn <= -WHEEL_DELTA) {
    State.WheelTurn += WHEEL_DELTA;
    RunBoundCommand(window, CmdNext);
  }
}

}  // namespace

LRESULT MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (DeferDuringDrawing(message, wParam, lParam)) return 0;
  switch (message) {
    case WM_CREATE:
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
      Character(window, wParam);
      return 0;
    case WM_KEYDOWN:
      if (CommandOfKey(wParam) == 0) return DefWindowProcA(window, message, wParam, lParam);
      RunBoundCommand(window, CommandOfKey(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      Wheel(window, wParam);
      return 0;
    case WM_COMMAND:
      return RunCommand(window, CommandId(wParam));
    case WM_TIMER:
      Tick(window);
      return 0;
    case WM_LBUTTONDOWN:
      State.Direction = -1;
      return 0;
    case WM_RBUTTONDOWN:
      State.Direction = +1;
      return 0;
    case WM_DROPFILES:
      AddDroppedFiles(window, reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_COPYDATA:
      return TakeHandedNames(window, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_PALETTECHANGED:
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
