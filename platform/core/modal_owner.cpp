/*
 * Disables the owner's top-level window only if it was enabled, so when boxes nest, the inner one
 * changes nothing and the outermost enables the window and restores the focus.
 */
#include "platform/core/modal_owner.h"

#include "platform/core/window_table.h"

namespace platform::detail {

ModalOwner::ModalOwner(HWND owner) : top_(TopLevelOf(owner)), focus_(GetFocus()), disabled_(false) {
  if (top_ != nullptr && IsWindowEnabled(top_)) {
    EnableWindow(top_, FALSE);
    disabled_ = true;
  }
}

ModalOwner::~ModalOwner() {
  if (!disabled_ || !IsWindow(top_)) return;
  EnableWindow(top_, TRUE);
  if (focus_ != nullptr && IsWindow(focus_) && IsChild(top_, focus_))
    SetFocus(focus_);
  else if (focus_ == top_ || GetActiveWindow() == nullptr)
    SetFocus(top_);
}

}  // namespace platform::detail
