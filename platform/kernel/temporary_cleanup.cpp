#include "platform/kernel/temporary_cleanup.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform::detail {
namespace {

constexpr int kSlots = 16;
constexpr std::size_t kNameMax = 256;

struct Slot {
  std::atomic<int> directory{-1};  // -1: free, -2: being filled
  char name[kNameMax] = {};
};

Slot slots[kSlots];

// Every signal whose default action ends the program and that can be caught.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

void RemoveAndEnd(int signal) {
  const int saved = errno;
  for (Slot& slot : slots) {
    const int directory = slot.directory.load();
    if (directory >= 0) unlinkat(directory, slot.name, 0);
  }
  errno = saved;
  std::signal(signal, SIG_DFL);
  raise(signal);
}

// Looked at anew for each temporary: the program may have changed its
// handling since the last one.
void Install() {
  for (int signal : kEndingSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) continue;  // the program's own
    struct sigaction ours {};
    ours.sa_handler = RemoveAndEnd;
    sigemptyset(&ours.sa_mask);
    for (int other : kEndingSignals) sigaddset(&ours.sa_mask, other);
    ours.sa_flags = SA_RESETHAND;
    sigaction(signal, &ours, nullptr);
  }
}

}  // namespace

int RegisterTemporary(int directory, const char* name) {
  if (directory < 0 || std::strlen(name) >= kNameMax) return -1;
  Install();
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = slots[i];
    int expected = -1;
    if (!slot.directory.compare_exchange_strong(expected, -2)) continue;
    std::strcpy(slot.name, name);
    slot.directory.store(directory);
    return i;
  }
  return -1;
}

void UnregisterTemporary(int slot) {
  if (slot >= 0 && slot < kSlots) slots[slot].directory.store(-1);
}

}  // namespace platform::detail
