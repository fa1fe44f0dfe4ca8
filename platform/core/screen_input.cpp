#include "platform/core/screen_input.h"

#include <map>

#include "platform/core/controls.h"
#include "platform/core/message_queue.h"
#include "platform/core/window_geometry.h"
#include "platform/core/window_table.h"

namespace platform::detail {
namespace {

std::map<HWND, RECT>& PendingGeometry() {
  static std::map<HWND, RECT> pending;
  return pending;
}

void PostKey(HWND window, UINT message, UINT key, LPARAM flags, char character) {
  PostToQueue(MSG{window, message, key, flags, GetTickCount(), {0, 0}, static_cast<unsigned char>(character)}, false);
}

}  // namespace

void PostKeyPress(HWND window, UINT virtualKey, char character, bool shift, bool alt) {
  constexpr LPARAM kAltFlag = 1 << 29;
  constexpr LPARAM kRelease = static_cast<LPARAM>(1u << 31) | (1 << 30);
  LPARAM flags = alt ? 1 | kAltFlag : 1;
  UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  UINT up = alt ? WM_SYSKEYUP : WM_KEYUP;
  if (shift) PostKey(window, down, VK_SHIFT, flags, 0);
  if (alt) PostKey(window, WM_SYSKEYDOWN, VK_MENU, flags, 0);
  PostKey(window, down, virtualKey, flags, character);
  PostKey(window, up, virtualKey, flags | kRelease, 0);
  if (alt) PostKey(window, WM_KEYUP, VK_MENU, 1 | kRelease, 0);
  if (shift) PostKey(window, WM_KEYUP, VK_SHIFT, 1 | kRelease, 0);
}

HWND KeyboardTarget(HWND topLevel) {
  HWND focus = GetFocus();
  return focus != nullptr && IsDescendantOrSelf(topLevel, focus) ? focus : topLevel;
}

void PostScreenGeometry(HWND window, const RECT& rect) {
  if (FindWindowObject(window) == nullptr) return;
  bool queued = PendingGeometry().count(window) != 0;
  PendingGeometry()[window] = rect;
  if (!queued) PostMessageA(window, kMsgScreenGeometry, 0, 0);
}

void ApplyScreenGeometry(HWND window) {
  auto found = PendingGeometry().find(window);
  if (found == PendingGeometry().end()) return;
  RECT rect = found->second;
  PendingGeometry().erase(found);
  MoveWindowTo(window, rect, false);
}

void TakeTypedText(HWND edit, const std::string& text) {
  Window* window = FindWindowObject(edit);
  if (window == nullptr || KindOf(*window) != ControlKind::Edit || window->text == text) return;
  window->text = text;
  PostMessageA(edit, kMsgUserText, 0, 0);
}

void ResetScreenInput() { PendingGeometry().clear(); }

}  // namespace platform::detail
