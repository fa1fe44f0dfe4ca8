#include "platform/core/ui.h"

#include <algorithm>

#include "platform/user.h"

namespace platform::detail {
namespace {

Ui* current = nullptr;

class NullUiImpl : public Ui {
 public:
  std::uint64_t Now() override { return now_; }
  void Poll() override {}
  bool Wait(std::uint64_t deadline) override {
    if (deadline == kNoDeadline) return false;
    // Jumps straight to the deadline without sleeping; the maximum keeps a deadline already passed
    // from turning the clock back.
    now_ = std::max(now_, deadline);
    return true;
  }
  void ScreenSize(int* width, int* height) override {
    *width = 1024;
    *height = 768;
  }
  int RunMessageBox(HWND, const std::string&, const std::string&, UINT style) override {
    return SafeMessageBoxAnswer(style);
  }
  FileDialogResult RunFileDialog(const FileDialogRequest&) override { return {}; }
  void ShowHelp(HWND, const std::string&, const std::string&) override {}
  void CloseHelp() override {}

 private:
  std::uint64_t now_ = 0;
};

}  // namespace

Ui& NullUi() {
  static NullUiImpl ui;
  return ui;
}

Ui& CurrentUi() { return current != nullptr ? *current : NullUi(); }

void SetUi(Ui* ui) { current = ui; }

int SafeMessageBoxAnswer(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
    case MB_YESNOCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
  }
}

}  // namespace platform::detail
