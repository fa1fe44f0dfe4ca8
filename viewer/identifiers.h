// The numbers the program's resources, messages and timer are known by.
#pragma once

#include "platform/types.h"

constexpr const char* kCaption = "Vistrel";  // main window title and every message box
constexpr const char* kClassName = "VistrelClass";
constexpr const char* kMenuName = "VistrelMenu";
constexpr const char* kIconName = "ICO_VISTREL";
constexpr const char* kHelpFile = "vistrel.hlp";
constexpr const char* kSettingsFile = "vistrel.ini";

// Asks the main window to draw CurrentPicture and, while the show runs, to arm the timer.
constexpr UINT ShowPictureMessage = 0x0400 + 328;
constexpr UINT_PTR kShowTimer = 1;

// Menu commands.
enum Command : int {
  CmdOpen = 1001,
  CmdExit = 1009,
  CmdAdd = 2001,
  CmdList = 2002,
  CmdClear = 2003,
  CmdSave = 2004,
  CmdRun = 2005,
  CmdStop = 2006,
  CmdContinue = 2007,
  CmdDisplay = 3001,
  CmdWindow = 3002,
  CmdInformation = 3003,
  CmdIndex = 9001,
  CmdAbout = 9009,
  // Keys and the mouse wheel only; no menu item.
  CmdNext = 4001,
  CmdPrevious = 4002,
  CmdFirst = 4003,
  CmdLast = 4004,
  CmdLarger = 4005,
  CmdSmaller = 4006,
  CmdFullScreen = 4007,
  CmdLeave = 4008,  // Escape: out of full screen, else Exit
};


// Menu bar positions of the popups switched as a whole.
constexpr UINT kFilePopup = 0;
constexpr UINT kListPopup = 1;
constexpr UINT kOptionsPopup = 2;
constexpr UINT kHelpPopup = 3;

// Dialogs and their controls.
constexpr int kDisplayOptionsDialog = 100;
constexpr int kUnlimitedButton = 101;
constexpr int kSpecifyButton = 102;
constexpr int kRepetitionsField = 103;
constexpr int kDelayField = 104;

constexpr int kWindowOptionsDialog = 200;
constexpr int kActualSizeButton = 201;  // 200 + Scale
constexpr int kQuarterSizeButton = 204;

constexpr int kFileListDialog = 300;
constexpr int kFileListBox = 301;
constexpr int kDeleteButton = 302;

constexpr int kAboutDialog = 400;

constexpr int kInformationDialog = 500;
constexpr int kTypeField = 501;
constexpr int kSizeField = 502;
constexpr int kDepthField = 503;
constexpr int kPlanesField = 504;
constexpr int kPaletteField = 505;
