// Cursors (the platform's stock ones) and icons (stock, or the program's
// registered icon resources).
#include "platform/core/resource_store.h"
#include "platform/core/ui.h"
#include "platform/user.h"

namespace platform::detail {
namespace {

// Hands out cursor and icon handles and remembers the cursor in use. A stock handle is just its
// resource number cast to a pointer, while a program icon's handle is the address of its stored
// entry, so nothing is allocated here. SetCursor and GetCursor share one current value, which
// starts as null.
HCURSOR currentCursor = nullptr;

bool IsStockCursor(UINT_PTR id) { return id >= 32512 && id <= 32515; }
bool IsStockIcon(UINT_PTR id) { return id >= 32512 && id <= 32516; }

}  // namespace

void ResetCursor() { currentCursor = nullptr; }

}  // namespace platform::detail

using namespace platform::detail;

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
  if (!IS_INTRESOURCE(name) || !IsStockCursor(reinterpret_cast<UINT_PTR>(name))) return nullptr;
  return reinterpret_cast<HCURSOR>(const_cast<char*>(name));
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = currentCursor;
  // The UI is told only of a real change, and after the new value is stored, so GetCursor is
  // already up to date by then.
  if (cursor != previous) {
    currentCursor = cursor;
    CurrentUi().CursorChanged();
  }
  return previous;
}

HCURSOR GetCursor() { return currentCursor; }

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr) return nullptr;
  // Without an instance only stock numbers load: 32516 passes, 32517 gives null.
  if (instance == nullptr) {
    if (!IS_INTRESOURCE(name) || !IsStockIcon(reinterpret_cast<UINT_PTR>(name))) return nullptr;
    return reinterpret_cast<HICON>(const_cast<char*>(name));
  }
  const StoredIcon* icon = FindIconResource(name);
  return icon != nullptr ? reinterpret_cast<HICON>(const_cast<StoredIcon*>(icon)) : nullptr;
}
