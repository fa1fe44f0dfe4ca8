/*
 * Finds the handler for a command identifier in one table and runs it on the main window. The
 * show's commands work through shared state: Run rewinds to the first entry and sets Running, Stop
 * clears Running but keeps the entry, and Continue sets it again and steps on from there. Where a
 * command changes what may be chosen next, its handler calls UpdateMenus after the state is set.
 */
#include "viewer/main_window/commands.h"

#include "platform/user.h"
#include "renio/view_state.h"
#include "viewer/dialogs/dialog_procedures.h"
#include "viewer/file_list/clear.h"
#include "viewer/file_list/entries.h"
#include "viewer/identifiers.h"
#include "viewer/show/file_commands.h"
#include "viewer/show/menus.h"
#include "viewer/show/step_show.h"
#include "viewer/state.h"

namespace {

// Modal: returns when the dialog has ended, with the value its procedure ended it with. The WORD
// cast is needed because MAKEINTRESOURCEA carries a 16-bit number in place of a name.
INT_PTR RunDialog(HWND window, int resource, DLGPROC procedure) {
  return DialogBoxParamA(ProgramInstance, MAKEINTRESOURCEA(static_cast<WORD>(resource)), window, procedure, 0);
}

LRESULT Open(HWND window) {
  OpenFileCommand(window);
  return 0;
}

LRESULT Exit(HWND window) {
  if (Running) {
    Running = 0;
    KillTimer(window, kShowTimer);
  }
  // Posted, not sent, so this handler has returned before the window starts to close.
  PostMessageA(window, WM_CLOSE, 0, 0);
  return 0;
}

LRESULT Add(HWND window) {
  if (AddFileCommand(window)) UpdateMenus(window);
  return 0;
}

LRESULT List(HWND window) { return RunDialog(window, kFileListDialog, FileListProcedure); }

// A false result from ClearList leaves the show as it was. The timer is not killed here: its next
// tick kills it and, finding Running at 0, takes no step.
LRESULT Clear(HWND window) {
  if (ClearList(window)) {
    Running = 0;
    UpdateMenus(window);
  }
  return 0;
}

LRESULT Save(HWND window) { return SaveListFile(window); }

LRESULT Run(HWND window) {
  if (FileListEmpty()) return 0;
  // The state must be complete before StepShow, which starts from it. An empty list returns
  // earlier, without touching a show's state.
  PassCount = 0;
  CurrentEntry = FirstEntry();
  Running = 1;
  UpdateMenus(window);
  StepShow(window);
  return 0;
}

// Continue stays available until the next menu update.
LRESULT Stop(HWND window) {
  KillTimer(window, kShowTimer);
  Running = 0;
  UpdateMenus(window);
  // Must follow UpdateMenus, or that update would decide this item's state.
  EnableMenuItem(GetMenu(window), CmdContinue, MF_BYCOMMAND | MF_ENABLED);
  DrawMenuBar(window);
  return 0;
}

// PassCount and CurrentEntry keep the values they had at Stop, which is the difference from Run.
LRESULT Continue(HWND window) {
  Running = 1;
  UpdateMenus(window);
  StepShow(window);
  return 0;
}

LRESULT Display(HWND window) { return RunDialog(window, kDisplayOptionsDialog, DisplayOptionsProcedure); }

LRESULT WindowSize(HWND window) {
  RunDialog(window, kWindowOptionsDialog, WindowOptionsProcedure);
  return 0;
}

// A toggle on InfoWindow: null creates the modeless dialog, otherwise it is asked to close. If
// creation fails, the menu item stays unchecked.
LRESULT Information(HWND window) {
  HMENU menu = GetMenu(window);
  if (InfoWindow == nullptr) {
    InfoWindow = CreateDialogParamA(ProgramInstance, MAKEINTRESOURCEA(kInformationDialog), window,
                                    ImageInformationProcedure, 0);
    if (InfoWindow != nullptr) {
      ShowWindow(InfoWindow, SW_SHOW);
      // The fields start empty, so they are filled at once when there is a picture to describe.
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

struct CommandEntry {
  int id;
  LRESULT (*run)(HWND window);
};

constexpr CommandEntry kCommands[] = {
    {CmdOpen, Open},       {CmdExit, Exit},         {CmdAdd, Add},           {CmdList, List},
    {CmdClear, Clear},     {CmdSave, Save},         {CmdRun, Run},           {CmdStop, Stop},
    {CmdContinue, Continue}, {CmdDisplay, Display}, {CmdWindow, WindowSize}, {CmdInformation, Information},
    {CmdIndex, Index},     {CmdAbout, About},
};

}  // namespace

LRESULT RunCommand(HWND window, int id) {
  for (const CommandEntry& command : kCommands)
    if (command.id == id) return command.run(window);
  return 0;
}
