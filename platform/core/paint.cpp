// Invalid areas and painting: a window with an invalid area gets WM_PAINT
// when nothing else waits; BeginPaint validates it and hands out its DC.
#include <algorithm>

#include "platform/core/message_queue.h"
#include "platform/core/window_geometry.h"
#include "platform/core/window_surface.h"
#include "platform/core/window_table.h"
#include "platform/gdi.h"

namespace platform::detail {
namespace {

// Equals the number of windows marked invalid, so the queue can skip the window search when it is
// zero. MarkInvalid and MarkValid must stay the only places that flip a window's flag.
int invalidCount = 0;

// Climbs to the top-level window; one hidden or minimized ancestor is enough to hide the window.
bool ShowsOnScreen(HWND handle) {
  for (Window* window = FindWindowObject(handle); window != nullptr;
       window = IsTopLevel(*window) ? nullptr : FindWindowObject(window->parent)) {
    if ((window->style & WS_VISIBLE) == 0 || window->iconic) return false;
  }
  return true;
}

// Gives the smallest rectangle around both, which can take in untouched ground: (0,0,10,10) and
// (90,90,100,100) become (0,0,100,100).
void Unite(RECT* into, const RECT& area) {
  into->left = std::min(into->left, area.left);
  into->top = std::min(into->top, area.top);
  into->right = std::max(into->right, area.right);
  into->bottom = std::max(into->bottom, area.bottom);
}

bool Contains(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

}  // namespace

int InvalidWindowCount() { return invalidCount; }

// Can return null while the count is above zero: a hidden window keeps its invalid area and gets
// WM_PAINT once it shows.
HWND WindowToPaint(HWND filter) {
  auto wantsPaint = [](const Window& window, void* context) {
    HWND only = static_cast<HWND>(context);
    return window.invalid && window.created && (only == nullptr || IsDescendantOrSelf(only, window.handle)) &&
           ShowsOnScreen(window.handle);
  };
  return FirstWindowWhere(wantsPaint, filter);
}

// Clips the area to the client: (-5,-5,20,20) in a 100 by 50 client adds (0,0,20,20). A null area
// means the whole client.
void MarkInvalid(HWND handle, const RECT* area, bool erase) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  RECT client = ClientRectOf(*window);
  RECT added = client;
  if (area != nullptr) {
    added = RECT{std::max(area->left, client.left), std::max(area->top, client.top),
                 std::min(area->right, client.right), std::min(area->bottom, client.bottom)};
    // An area wholly outside changes nothing, not even the erase flag.
    if (added.left >= added.right || added.top >= added.bottom) return;
  }
  if (!window->invalid) {
    window->invalid = true;
    window->update = added;
    ++invalidCount;
  } else {
    Unite(&window->update, added);
  }
  // One request to erase holds until the window is validated, whatever later calls pass.
  window->eraseNeeded = window->eraseNeeded || erase;
}

void MarkValid(HWND handle) {
  Window* window = FindWindowObject(handle);
  // Leaving early when already valid keeps the count from dropping twice.
  if (window == nullptr || !window->invalid) return;
  window->invalid = false;
  window->eraseNeeded = false;
  window->update = RECT{};
  --invalidCount;
}

void ResetPaint() { invalidCount = 0; }

void InvalidateWindowArea(HWND window, const RECT* area) { MarkInvalid(window, area, false); }

}  // namespace platform::detail

using namespace platform::detail;

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  // A null handle marks the top-level windows only, not their children.
  if (handle == nullptr) {
    for (HWND each : TopLevelWindows()) MarkInvalid(each, nullptr, erase != FALSE);
    return TRUE;
  }
  if (FindWindowObject(handle) == nullptr) return FALSE;
  MarkInvalid(handle, rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return FALSE;
  // The update area is kept as one rectangle: it is cleared once the validated part covers it.
  if (rect == nullptr || (window->invalid && Contains(*rect, window->update))) MarkValid(handle);
  return TRUE;
}

BOOL GetUpdateRect(HWND handle, RECT* rect, BOOL) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return FALSE;
  if (rect != nullptr) *rect = window->invalid ? window->update : RECT{};
  return window->invalid ? TRUE : FALSE;
}

// Copies the update area and the erase flag first, because MarkValid clears both.
HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || paint == nullptr) return nullptr;
  *paint = PAINTSTRUCT{};
  paint->rcPaint = window->invalid ? window->update : RECT{};
  bool erase = window->eraseNeeded;
  // Validated before the erase message goes out, so whatever its handler invalidates stays for the
  // next WM_PAINT.
  MarkValid(handle);
  HDC dc = GetDC(handle);
  paint->hdc = dc;
  // A zero answer means the handler did not erase, and fErase passes that job to the caller.
  if (erase && dc != nullptr) paint->fErase = SendMessageA(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
  if (paint == nullptr || paint->hdc == nullptr) return FALSE;
  ReleaseDC(handle, paint->hdc);
  return TRUE;
}

// Sends WM_PAINT straight to the procedure, ahead of everything queued, and does nothing when no
// area is invalid.
BOOL UpdateWindow(HWND handle) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return FALSE;
  if (window->invalid && (window->style & WS_VISIBLE) != 0 && !window->iconic)
    SendMessageA(handle, WM_PAINT, 0, 0);
  return TRUE;
}
