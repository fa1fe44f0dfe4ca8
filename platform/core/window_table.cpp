#include "platform/core/window_table.h"

#include <map>


namespace platform::detail {
namespace {

// Handles count up from a value that no small integer or pointer-sized
// sentinel uses; ordered so that iteration follows creation.
constexpr std::uintptr_t kFirstHandle = 0x10010;
constexpr std::uintptr_t kHandleStep = 4;

std::uintptr_t nextHandle = kFirstHandle;
std::map<std::uintptr_t, std::unique_ptr<Window>>& Table() {
  static std::map<std::uintptr_t, std::unique_ptr<Window>> table;
  return table;
}

std::uintptr_t Key(HWND handle) { return reinterpret_cast<std::uintptr_t>(handle); }

}  // namespace

Window* FindWindowObject(HWND handle) {
  if (handle == nullptr) return nullptr;
  auto& table = Table();
  auto found = table.find(Key(handle));
  return found == table.end() ? nullptr : found->second.get();
}

HWND NewWindowHandle() {
  HWND handle = reinterpret_cast<HWND>(nextHandle);
  nextHandle += kHandleStep;
  return handle;
}

Window& AddWindow(HWND handle) {
  auto window = std::make_unique<Window>();
  window->handle = handle;
  Window& added = *window;
  Table()[Key(handle)] = std::move(window);
  return added;
}

void RemoveWindow(HWND handle) { Table().erase(Key(handle)); }

std::vector<HWND> AllWindows() {
  std::vector<HWND> all;
  all.reserve(Table().size());
  for (auto& [key, window] : Table()) all.push_back(window->handle);
  return all;
}

HWND FirstWindowWhere(bool (*test)(const Window& window, void* context), void* context) {
  for (auto& [key, window] : Table())
    if (test(*window, context)) return window->handle;
  return nullptr;
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  for (auto& [key, window] : Table())
    if (window->parent == parent && parent != nullptr) children.push_back(window->handle);
  return children;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> top;
  for (auto& [key, window] : Table())
    if (IsTopLevel(*window)) top.push_back(window->handle);
  return top;
}

bool IsTopLevel(const Window& window) { return (window.style & WS_CHILD) == 0 || window.parent == nullptr; }

HWND TopLevelOf(HWND handle) {
  Window* window = FindWindowObject(handle);
  while (window != nullptr && !IsTopLevel(*window)) {
    Window* parent = FindWindowObject(window->parent);
    if (parent == nullptr) break;
    window = parent;
  }
  return window != nullptr ? window->handle : nullptr;
}

bool IsDescendantOrSelf(HWND ancestor, HWND handle) {
  for (Window* window = FindWindowObject(handle); window != nullptr;
       window = IsTopLevel(*window) ? nullptr : FindWindowObject(window->parent)) {
    if (window->handle == ancestor) return true;
  }
  return false;
}

ControlKind KindOf(const Window& window) {
  return window.windowClass ? window.windowClass->kind : ControlKind::Custom;
}

void DropAllWindows() { Table().clear(); }

}  // namespace platform::detail
