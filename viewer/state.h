// Program-wide state of vistrel: one window per process, so the list, the
// show and the window's drawing records live here for the whole run. The
// values a drawing reads (CurrentPicture, Scale, InfoWindow, PaletteDevice,
// OutputAbort) are defined beside the drawing code in renio/view_state.h.
#pragma once

#include "platform/types.h"
#include "renio/palette_state.h"
#include "renio/view_state.h"
#include "viewer/file_list/file_entry.h"

extern HINSTANCE ProgramInstance;  // passed to every resource load and dialog
extern HWND MainWindow;            // null until the window exists

// The show.
extern ListHeader FileList;
extern FileEntry* CurrentEntry;  // entry the next step reads; null = none
extern int Running;              // 1 while the show runs
extern int PassCount;            // passes completed since Run
extern int Repetitions;          // passes to play; -1 = unlimited
extern int Delay;                // seconds from the end of a drawing to the next step
extern int Direction;            // +1 forward, -1 backward
extern int FilterIndex;          // shared by the Open File and Add File dialogs

// The window's drawing records.
extern ViewState View;
extern ViewSettings Settings;

// Allocated at window creation; holds the palette state of the drawing code.
struct RenderRecord {
  PaletteState* Palette;
};
extern RenderRecord* RenderContext;

// The picture size divided by the scale that the window was last fitted to.
extern int LastFittedWidth;
extern int LastFittedHeight;

// Puts every value back to its start value (the list must be empty); used at
// start-up and by tests that start the program again in one process.
void ResetProgramState();
