// Start-up of the window program.
//
//   the command line  options and names
//   the second start  handing the names to a running instance, under a lock
//   start-up          the steps before the message loop
//   the loop          the message loop
#include "viewer/startup.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/user.h"
#include "renio/view_state.h"
#include "viewer/alerts.h"
#include "viewer/file_list.h"
#include "viewer/identifiers.h"
#include "viewer/resources.h"
#include "viewer/state.h"
#include "viewer/window.h"

// --- the command line

namespace {

int ParseOption(const char* option) {
  char kind = option[1];
  // "-R" alone; with a number after it, it is the pass count as ever.
  if (std::strcmp(option, "-R") == 0) {
    State.AddsRecursively = true;
  } else if (kind >= '1' && kind <= '4') {
    Scale = kind - '0';
  } else if (kind == 'd' || kind == 'D') {
    State.Delay = DecimalValue(option + 2);
  } else if (kind == 'r' || kind == 'R') {
    State.Repetitions = DecimalValue(option + 2);
  } else {
    ShowError(nullptr, kInvalidOption);
    return 0;
  }
  return 1;
}

}  // namespace

int DecimalValue(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    value = value * 10 + (*text - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

int ParseArgument(const char* argument) {
  if (argument[0] == '-') return ParseOption(argument);
  if (argument[0] == '@') ++argument;
  return AddName(nullptr, argument);
}

// --- the second start

namespace {

// A start while another instance still shows its empty window hands its
// names to that one, which adds them as if they were dropped on it.
int HandNamesTo(HWND running, int argc, char** argv) {
  std::string names;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      if (!ParseArgument(argv[i])) return kStartFailed;  // options stay with this start
      continue;
    }
    names += AbsoluteName(argv[i][0] == '@' ? argv[i] + 1 : argv[i]);
    names += '\0';
  }
  if (!names.empty()) {
    COPYDATASTRUCT data{kHandedNamesTag, static_cast<DWORD>(names.size()), names.data()};
    if (SendMessageA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) == 0) return kNotHandedOver;
  }
  BringWindowToTop(running);
  return 0;
}

// Held from looking for a running instance until this one's window is
// there to be found, so two starts at the same moment never make two
// windows. A start that cannot get it in time goes on without it.
class StartLock {
 public:
  StartLock() : mutex_(CreateMutexA(nullptr, FALSE, kStartMutexName)) {
    held_ = mutex_ != nullptr && WaitForSingleObject(mutex_, kStartLockPatience) == WAIT_OBJECT_0;
  }
  ~StartLock() {
    if (held_) ReleaseMutex(mutex_);
    if (mutex_ != nullptr) CloseHandle(mutex_);
  }
  StartLock(const StartLock&) = delete;
  StartLock& operator=(const StartLock&) = delete;

 private:
  HANDLE mutex_;
  bool held_ = false;
};

}  // namespace

std::string AbsoluteName(const char* name) {
  if (name[0] == '/') return name;
  char directory[4096];
  if (getcwd(directory, sizeof directory) == nullptr) return name;
  std::string full = directory;
  if (full.back() != '/') full += '/';
  return full + name;
}

// --- start-up

namespace {

void SetDefaults() {
  State.ProgramInstance = platform::ProgramInstance();
  State.Repetitions = 1;
  State.Delay = 5;
  Scale = 1;
  InitList(&State.FileList);
  RegisterVistrelResources();
}

bool ParseCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (!ParseArgument(argv[i])) return false;
  State.CurrentEntry = FirstEntry();
  State.PassCount = 0;
  return true;
}

}  // namespace

StartResult StartVistrel(int argc, char** argv) {
  StartLock lock;
  // An instance whose title shows a picture is not looked for: a second
  // window starts then.
  if (HWND running = FindWindowA(kClassName, kCaption); running != nullptr) {
    int handed = HandNamesTo(running, argc, argv);
    if (handed != kNotHandedOver) return {nullptr, handed};
  }
  SetDefaults();
  if (!ParseCommandLine(argc, argv)) return {nullptr, kStartFailed};
  while (!RegisterMainWindowClass())
    if (!AskRetry(kRegisterClassFailed)) return {nullptr, kStartFailed};
  HWND window = nullptr;
  while ((window = CreateMainWindow()) == nullptr)
    if (!AskRetry(kWindowCreationFailed)) return {nullptr, kStartFailed};
  // The show state handed over by the launcher is not used.
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  return {window, 0};
}

// --- the loop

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
