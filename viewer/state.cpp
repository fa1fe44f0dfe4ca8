/*
 * Resets the shared record, then relinks its list, whose copied links point into the temporary.
 */
#include "viewer/state.h"

ProgramState State;

void ResetProgramState() {
  State = ProgramState{};
  InitList(&State.FileList);
  CurrentPicture = nullptr;
  Scale = 1;
  PaletteDevice = 0;
  OutputAbort = 0;
  InfoWindow = nullptr;
}
