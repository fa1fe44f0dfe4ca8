/*
 * Feeds key presses, window rectangles and typed text from the screen into the message queue. Two
 * maps keyed by window tie the geometry calls together: one holds rectangles waiting to be
 * applied, the other sizes waiting to be confirmed. A report passes the size check first, is then
 * stored and announced by a posted message, and ApplyScreenGeometry takes it out again to move the
 * window. Typed text is stored at once and only its notification is queued.
 */
#include "platform/core/screen_input.h"

#include <map>

#include "platform/core/controls.h"
#include "platform/core/message_queue.h"
#include "platform/core/window_geometry.h"
#include "platform/core/window_table.h"

namespace platform::detail {
namespace {

// An entry here means a message for that window has been posted and not yet used, so later reports
// just overwrite the rectangle.
std::map<HWND, RECT>& PendingGeometry() {
  static std::map<HWND, RECT> pending;
  return pending;
}

struct Extent {
  LONG width, height;
  bool operator==(const Extent&) const = default;
};

Extent ExtentOf(const RECT& rect) { return Extent{rect.right - rect.left, rect.bottom - rect.top}; }

// Sizes asked of the screen and not yet reported back.
std::map<HWND, Extent>& ExpectedSizes() {
  static std::map<HWND, Extent> expected;
  return expected;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void PostKey(HWND window, UINT message, UINT key, LPARAM flags, char character) {
  PostToQueue(MSG{window, message, key, flags, GetTickCount(), {0, 0}, static_cast<unsigned char>(character)}, false);
}

}  // namespace

void PostKeyPress(HWND window, UINT virtualKey, char character, bool shift, bool alt) {
  constexpr LPARAM kAltFlag = 1 << 29;
  // Bits 30 and 31 mark a key that was down before and is now going up; the low bit is a repeat
  // count of one.
  constexpr LPARAM kRelease = static_cast<LPARAM>(1u << 31) | (1 << 30);
  LPARAM flags = alt ? 1 | kAltFlag : 1;
  UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  UINT up = alt ? WM_SYSKEYUP : WM_KEYUP;
  if (shift) PostKey(window, down, VK_SHIFT, flags, 0);
  if (alt) PostKey(window, WM_SYSKEYDOWN, VK_MENU, flags, 0);
  PostKey(window, down, virtualKey, flags, character);
  PostKey(window, up, virtualKey, flags | kRelease, 0);
  // Alt's own release is a plain WM_KEYUP without the Alt flag, because Alt is no longer held by
  // then.
  if (alt) PostKey(window, WM_KEYUP, VK_MENU, 1 | kRelease, 0);
  if (shift) PostKey(window, WM_KEYUP, VK_SHIFT, 1 | kRelease, 0);
}

HWND KeyboardTarget(HWND topLevel) {
  HWND focus = GetFocus();
  return focus != nullptr && IsDescendantOrSelf(topLevel, focus) ? focus : topLevel;
}

void PostScreenGeometry(HWND window, const RECT& rect) {
  Window* core = FindWindowObject(window);
  if (core == nullptr) return;
  if (auto expected = ExpectedSizes().find(window); expected != ExpectedSizes().end()) {
    // Only the size is compared: after a request for 300 x 200, a report of 280 x 200 is dropped,
    // while 300 x 200 at any position ends the wait.
    if (!(ExtentOf(rect) == expected->second)) return;
    ExpectedSizes().erase(expected);
  }
  bool queued = PendingGeometry().count(window) != 0;
  // A report of what the core has already cancels an older one still queued.
  if (!queued && SameRect(rect, core->rect)) return;
  PendingGeometry()[window] = rect;
  if (!queued) PostMessageA(window, kMsgScreenGeometry, 0, 0);
}

void ExpectScreenGeometry(HWND window, const RECT& rect) {
  if (FindWindowObject(window) == nullptr) return;
  ExpectedSizes()[window] = ExtentOf(rect);
  // A report still queued is older than the request.
  PendingGeometry().erase(window);
}

void SettleScreenGeometry(HWND window, const RECT& actual) {
  // The expectation must go first, or PostScreenGeometry would drop a rectangle whose size differs
  // from it.
  ExpectedSizes().erase(window);
  PostScreenGeometry(window, actual);
}

bool AwaitsScreenGeometry(HWND window) { return ExpectedSizes().count(window) != 0; }

void ForgetScreenGeometry(HWND window) {
  ExpectedSizes().erase(window);
  PendingGeometry().erase(window);
}

void ApplyScreenGeometry(HWND window) {
  auto found = PendingGeometry().find(window);
  // A message can outlive its entry, since ExpectScreenGeometry and ForgetScreenGeometry erase the
  // entry but leave the message queued.
  if (found == PendingGeometry().end()) return;
  RECT rect = found->second;
  // Erased before the move, so a report arriving while WM_MOVE or WM_SIZE is handled is stored and
  // posted afresh.
  PendingGeometry().erase(found);
  MoveWindowTo(window, rect, false);
}

void TakeTypedText(HWND edit, const std::string& text) {
  Window* window = FindWindowObject(edit);
  if (window == nullptr || KindOf(*window) != ControlKind::Edit || window->text == text) return;
  window->text = text;
  PostMessageA(edit, kMsgUserText, 0, 0);
}

void ResetScreenInput() {
  PendingGeometry().clear();
  ExpectedSizes().clear();
}

}  // namespace platform::detail
