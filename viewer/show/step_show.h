// One step of the slide show.
#pragma once

#include "platform/types.h"

// Reads the picture at CurrentEntry, moves CurrentEntry in the show's
// direction (wrapping for another pass, or ending the show after the last),
// fits the window and posts ShowPictureMessage. Always 1.
int StepShow(HWND window);
