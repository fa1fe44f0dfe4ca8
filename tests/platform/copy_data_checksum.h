// What the cross-process tests' receiver answers to WM_COPYDATA, so the
// sender can tell that every byte and the data word arrived.
#pragma once

#include <cstddef>

#include "platform/user.h"

inline LRESULT CopyDataChecksum(const void* bytes, DWORD count, ULONG_PTR data) {
  // FNV-1a, kept positive and even so a flag can be added.
  unsigned long long hash = 1469598103934665603ull ^ data;
  const auto* byte = static_cast<const unsigned char*>(bytes);
  for (DWORD i = 0; i < count; ++i) hash = (hash ^ byte[i]) * 1099511628211ull;
  return static_cast<LRESULT>((hash & 0x3FFFFFFEull) + 2);
}
