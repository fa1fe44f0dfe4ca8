// Start for programs that have a desktop: the FLTK backend when a display
// can be opened and neither --headless nor PreferHeadless asked otherwise.
#include "platform/backend_start.h"
#include "platform/fltk/desktop_ui.h"

namespace platform {

bool Start(int* argc, char** argv, const char** error) {
  bool headless = false;
  if (!detail::TakeLayerOptions(argc, argv, &headless, error)) return false;
  if (CurrentBackend() != Backend::Desktop)
    detail::SetBackend(!headless && !detail::HeadlessPreferred() && detail::fltk::StartDesktop() ? Backend::Desktop
                                                                                                 : Backend::Headless);
  return true;
}

}  // namespace platform
