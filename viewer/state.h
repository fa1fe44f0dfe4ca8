// Program-wide state of vistrel: one window per process, so the list, the
// show and the window's drawing records live in one record for the whole run.
//
//   ProgramState   the record, its fields named as the program's documents name them
//   State          the one instance
//   ResetProgramState  a fresh record, as at start-up
//
// The values a drawing reads (CurrentPicture, Scale, InfoWindow, PaletteDevice,
// OutputAbort) are defined beside the drawing code in renio/view_state.h, which
// the command-line renderer shares; the reset puts them back as well.
#pragma once

#include "exec/lists.h"
#include "platform/types.h"
#include "renio/palette_state.h"
#include "renio/view_state.h"

struct FileEntry;

// Allocated at window creation; holds the palette state of the drawing code.
struct RenderRecord {
  PaletteState* Palette;
};

struct ProgramState {
  HINSTANCE ProgramInstance = nullptr;  // passed to every resource load and dialog
  HWND MainWindow = nullptr;            // null until the window exists

  // The show. The list is a ring from the start, so nothing can walk a list
  // that is not one; a copied record is made a ring again by the reset.
  ListHeader FileList{TailSentinel(&FileList), nullptr, HeadSentinel(&FileList)};
  FileEntry* CurrentEntry = nullptr;  // entry the next step reads; null = none
  FileEntry* ShownEntry = nullptr;    // entry read last, whether or not it loaded; null = none
  int Running = 0;                    // 1 while the show runs
  int PassCount = 0;                  // passes completed since Run
  int Repetitions = 1;                // passes to play; -1 = unlimited
  int Delay = 5;                      // seconds from the end of a drawing to the next step
  int Direction = +1;                 // +1 forward, -1 backward
  int FilterIndex = 1;                // shared by the Open File and Add File dialogs
  bool AddsRecursively = false;       // -R: a directory adds the pictures below it too

  // The window's drawing records.
  ViewState View{};
  ViewSettings Settings{};
  RenderRecord* RenderContext = nullptr;

  bool FullScreen = false;  // the window covers the screen; fitting waits until it leaves
  int WheelTurn = 0;        // the wheel's turn not yet a whole step

  // The picture size divided by the scale that the window was last fitted to.
  int LastFittedWidth = 0;
  int LastFittedHeight = 0;
};

extern ProgramState State;

// Puts every value back to its start value (the list must be empty); used at
// start-up and by tests that start the program again in one process.
void ResetProgramState();
