// While a modal box or common dialog is open, its owner's top-level window
// is disabled; afterwards it is enabled again and what had the focus gets it
// back.
#pragma once

#include "platform/types.h"

namespace platform::detail {

class ModalOwner {
 public:
  explicit ModalOwner(HWND owner);
  ~ModalOwner();
  ModalOwner(const ModalOwner&) = delete;
  ModalOwner& operator=(const ModalOwner&) = delete;

 private:
  HWND top_;
  HWND focus_;
  bool disabled_;
};

}  // namespace platform::detail
