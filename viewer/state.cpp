#include "viewer/state.h"

HINSTANCE ProgramInstance = nullptr;
HWND MainWindow = nullptr;

// Empty from the start, so nothing can walk a list that is not yet a ring.
ListHeader FileList = {TailSentinel(&FileList), nullptr, HeadSentinel(&FileList)};
FileEntry* CurrentEntry = nullptr;
int Running = 0;
int PassCount = 0;
int Repetitions = 1;
int Delay = 5;
int Direction = +1;
int FilterIndex = 1;

ViewState View;
ViewSettings Settings;
RenderRecord* RenderContext = nullptr;

int LastFittedWidth = 0;
int LastFittedHeight = 0;

void ResetProgramState() {
  ProgramInstance = nullptr;
  MainWindow = nullptr;
  InitList(&FileList);
  CurrentEntry = nullptr;
  Running = 0;
  PassCount = 0;
  Repetitions = 1;
  Delay = 5;
  Direction = +1;
  FilterIndex = 1;
  View = ViewState{};
  Settings = ViewSettings{};
  RenderContext = nullptr;
  LastFittedWidth = 0;
  LastFittedHeight = 0;
  CurrentPicture = nullptr;
  Scale = 1;
  PaletteDevice = 0;
  OutputAbort = 0;
  InfoWindow = nullptr;
}
