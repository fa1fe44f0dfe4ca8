#include "viewer/startup.h"

#include "platform/resources.h"
#include "platform/user.h"
#include "renio/view_state.h"
#include "viewer/alerts.h"
#include "viewer/arguments.h"
#include "viewer/file_list/entries.h"
#include "viewer/identifiers.h"
#include "viewer/main_window/main_window.h"
#include "viewer/resources/resources.h"
#include "viewer/state.h"

namespace {

// A running instance still showing its empty window takes the start instead;
// the new command line is not passed on.
bool RaiseRunningInstance() {
  HWND running = FindWindowA(kClassName, kCaption);
  if (running == nullptr) return false;
  BringWindowToTop(running);
  return true;
}

void SetDefaults() {
  ProgramInstance = platform::ProgramInstance();
  Repetitions = 1;
  Delay = 5;
  Scale = 1;
  InitList(&FileList);
  RegisterVistrelResources();
}

bool ParseCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (!ParseArgument(argv[i])) return false;
  CurrentEntry = FirstEntry();
  PassCount = 0;
  return true;
}

}  // namespace

StartResult StartVistrel(int argc, char** argv) {
  if (RaiseRunningInstance()) return {nullptr, 0};
  SetDefaults();
  if (!ParseCommandLine(argc, argv)) return {nullptr, 0};
  while (!RegisterMainWindowClass())
    if (!AskRetry(kRegisterClassFailed)) return {nullptr, 0};
  HWND window = nullptr;
  while ((window = CreateMainWindow()) == nullptr)
    if (!AskRetry(kWindowCreationFailed)) return {nullptr, 0};
  // The show state handed over by the launcher is not used.
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  return {window, 0};
}

int RunMessageLoop() {
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (InfoWindow != nullptr && IsDialogMessageA(InfoWindow, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

int VistrelMain(int argc, char** argv) {
  StartResult start = StartVistrel(argc, argv);
  if (start.window == nullptr) return start.exitCode;
  return RunMessageLoop();
}
