// Creating and destroying windows, with the messages the platform sends on
// the way: WM_NCCREATE, WM_CREATE (−1 refuses the creation), WM_SIZE and
// WM_MOVE; WM_DESTROY for the window before its children, WM_NCDESTROY last.
#include <algorithm>
#include <cstdlib>

#include "platform/core/cross_process.h"
#include "platform/core/focus.h"
#include "platform/core/menus.h"
#include "platform/core/message_queue.h"
#include "platform/core/screen_input.h"
#include "platform/core/ui.h"
#include "platform/core/window_geometry.h"
#include "platform/core/window_surface.h"
#include "platform/core/window_table.h"
#include "platform/kernel.h"
#include "platform/resources.h"

namespace platform::detail {
namespace {

constexpr DWORD kErrorCannotFindClass = 1407;
constexpr DWORD kErrorChildWithoutParent = 1406;

int defaultPlacements = 0;

RECT InitialRect(bool topLevel, int x, int y, int width, int height) {
  if (topLevel && x == CW_USEDEFAULT) {
    int step = 24 * (defaultPlacements++ % 8);
    x = 40 + step;
    y = 40 + step;
  } else if (x == CW_USEDEFAULT) {
    x = y = 0;
  }
  if (width == CW_USEDEFAULT) {
    if (topLevel) {
      width = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
      height = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    } else {
      width = height = 0;
    }
  }
  return RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
}

HMENU MenuOfClass(const WindowClass& windowClass, HINSTANCE instance) {
  if (windowClass.menuName.empty()) return nullptr;
  if (windowClass.menuName[0] == '#') {
    long number = std::strtol(windowClass.menuName.c_str() + 1, nullptr, 10);
    if (number > 0 && number <= 0xFFFF) return LoadMenuA(instance, MAKEINTRESOURCEA(static_cast<WORD>(number)));
  }
  return LoadMenuA(instance, windowClass.menuName.c_str());
}

HWND Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace
}  // namespace platform::detail

using namespace platform::detail;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  auto windowClass = FindClass(className);
  if (!windowClass) return Fail(kErrorCannotFindClass);
  bool child = (style & WS_CHILD) != 0;
  if (child && FindWindowObject(parent) == nullptr) return Fail(kErrorChildWithoutParent);
  if (!child && parent != nullptr && FindWindowObject(parent) == nullptr) return Fail(ERROR_INVALID_HANDLE);
  // An overlapped top-level window always has a caption and a border.
  if (!child && (style & WS_POPUP) == 0) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  bool visible = (style & WS_VISIBLE) != 0;

  HWND handle = NewWindowHandle();
  Window& window = AddWindow(handle);
  window.windowClass = windowClass;
  window.proc = windowClass->proc;
  window.style = style & ~WS_VISIBLE;
  window.exStyle = exStyle;
  window.text = windowName != nullptr ? windowName : "";
  window.instance = instance;
  window.extra.assign(static_cast<std::size_t>(windowClass->windowExtra) / sizeof(LONG_PTR) + 1, 0);
  if (child) {
    window.parent = parent;
    window.id = static_cast<int>(reinterpret_cast<UINT_PTR>(menu));
  } else {
    window.owner = TopLevelOf(parent);
    window.menu = menu != nullptr ? menu : MenuOfClass(*windowClass, instance);
    if (window.menu != nullptr) AttachMenu(window.menu, handle);
  }
  window.rect = InitialRect(!child, x, y, width, height);
  if (!child && (style & WS_CAPTION) == WS_CAPTION) {
    window.rect.right = std::max<LONG>(window.rect.right, window.rect.left + GetSystemMetrics(SM_CXMIN));
    window.rect.bottom = std::max<LONG>(window.rect.bottom, window.rect.top + GetSystemMetrics(SM_CYMIN));
  }
  RECT client = ClientRectOf(window);
  CreateWindowSurface(handle, client.right, client.bottom);

  CREATESTRUCTA create{param,
                       instance,
                       menu,
                       parent,
                       static_cast<int>(window.rect.bottom - window.rect.top),
                       static_cast<int>(window.rect.right - window.rect.left),
                       static_cast<int>(window.rect.top),
                       static_cast<int>(window.rect.left),
                       static_cast<LONG>(style),
                       windowName,
                       className,
                       exStyle};
  if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
      SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  Window* created = FindWindowObject(handle);
  if (created == nullptr) return nullptr;  // destroyed by its own handler
  created->created = true;
  CurrentUi().WindowCreated(handle);
  if (!child) PublishTopLevel(handle);
  client = ClientRectOf(*created);
  POINT origin = child ? POINT{created->rect.left + NonClientFrameOf(*created).left,
                               created->rect.top + NonClientFrameOf(*created).top}
                       : ClientOriginOnScreen(*created);
  SendMessageA(handle, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
  if (FindWindowObject(handle) == nullptr) return nullptr;
  MarkInvalid(handle, nullptr, true);
  if (visible) ShowWindow(handle, child ? SW_SHOWNA : SW_SHOW);
  return FindWindowObject(handle) != nullptr ? handle : nullptr;
}

BOOL DestroyWindow(HWND handle) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return FALSE;
  if (window->destroying) return TRUE;
  window->destroying = true;
  bool topLevel = IsTopLevel(*window);

  for (HWND owned : TopLevelWindows())
    if (Window* each = FindWindowObject(owned); each != nullptr && each->owner == handle) DestroyWindow(owned);

  bool wasActive = GetActiveWindow() == handle;
  ForgetFocusWithin(handle);
  if (Window* shown = FindWindowObject(handle); shown != nullptr && (shown->style & WS_VISIBLE)) {
    shown->style &= ~WS_VISIBLE;
    CurrentUi().WindowShown(handle);
  }
  SendMessageA(handle, WM_DESTROY, 0, 0);
  for (HWND child : ChildWindows(handle)) DestroyWindow(child);
  SendMessageA(handle, WM_NCDESTROY, 0, 0);

  window = FindWindowObject(handle);
  if (window == nullptr) return TRUE;
  HWND owner = window->owner;
  KillTimersOf(handle);
  ForgetScreenGeometry(handle);
  MarkValid(handle);
  if (topLevel) {
    UnpublishTopLevel(handle);
    if (window->menu != nullptr) DestroyMenu(window->menu);
  }
  CurrentUi().WindowDestroyed(handle);
  DestroyWindowSurface(handle);
  RemoveWindow(handle);
  if (wasActive) ActivateAfterLoss(owner);
  return TRUE;
}

BOOL IsWindow(HWND handle) { return FindWindowObject(handle) != nullptr || IsRemoteWindow(handle); }

BOOL IsChild(HWND parent, HWND handle) { return handle != parent && IsDescendantOrSelf(parent, handle); }

HWND GetParent(HWND handle) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return nullptr;
  return IsTopLevel(*window) ? window->owner : window->parent;
}

BOOL IsIconic(HWND handle) {
  Window* window = FindWindowObject(handle);
  return window != nullptr && window->iconic;
}

BOOL IsWindowEnabled(HWND handle) {
  Window* window = FindWindowObject(handle);
  return window != nullptr && (window->style & WS_DISABLED) == 0;
}

BOOL IsWindowVisible(HWND handle) {
  for (Window* window = FindWindowObject(handle); window != nullptr;
       window = IsTopLevel(*window) ? nullptr : FindWindowObject(window->parent)) {
    if ((window->style & WS_VISIBLE) == 0) return FALSE;
    if (IsTopLevel(*window)) return TRUE;
  }
  return FALSE;
}
