// Fixed, zero-filled memory blocks without a header: the owner keeps the size
// and hands it back to MemFree.
#pragma once

#include <cstdint>

// Null when the platform refuses. The flags are accepted and ignored: every
// block is zero-filled.
void* MemAlloc(std::uint32_t size, std::uint32_t flags);
// Releasing null succeeds silently; a failed release is reported in a box.
void MemFree(void* block, std::uint32_t size);
