#include "platform/core/ui.h"

namespace platform::detail {
namespace {

Ui* current = nullptr;

}  // namespace

Ui& CurrentUi() { return current != nullptr ? *current : HeadlessUi(); }

void SetUi(Ui* ui) { current = ui; }

}  // namespace platform::detail
