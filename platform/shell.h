// Files dropped on a window that accepts them (WS_EX_ACCEPTFILES): the
// window gets WM_DROPFILES with an HDROP for these calls.
#pragma once

#include "platform/user.h"

// With index 0xFFFFFFFF: the number of names. Otherwise copies name `index`
// (cut to fit) and returns its length; with no buffer, the length it needs.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR out, UINT outSize);
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);
void DragAcceptFiles(HWND window, BOOL accept);
