// Messages that arrive while a drawing runs. The drawing dispatches the
// window's messages between its rows; a message whose handler would free or
// replace the picture, the off-screen bitmap or the palette under it (a show
// step, Open, Run, Continue, a new scale, a size change, another drawing,
// closing) stops the drawing after its row, as the space key does, and is
// carried out once the drawing has ended, in the order the messages came.
#pragma once

#include "platform/types.h"

bool DrawingInProgress();

// True when the message was set aside for after the drawing.
bool DeferDuringDrawing(UINT message, WPARAM wParam, LPARAM lParam);

// The ShowPictureMessage handler: draws CurrentPicture (unless the window is
// minimised), arms the show's timer while the show runs and has a next
// entry, then carries out what was set aside meanwhile.
void DrawPictureAndArmTimer(HWND window);

// Forgets what was set aside (a window that is being destroyed).
void DropDeferredMessages();
