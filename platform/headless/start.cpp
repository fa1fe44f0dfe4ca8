// Start for tests: always the headless backend, whatever the session has.
#include "platform/backend_start.h"

namespace platform {

bool Start(int* argc, char** argv, const char** error) {
  bool headless = false;
  if (!detail::TakeLayerOptions(argc, argv, &headless, error)) return false;
  detail::SetBackend(Backend::Headless);
  return true;
}

}  // namespace platform
