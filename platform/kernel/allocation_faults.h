// Shared by the kernel allocators: decides whether the next allocation of a
// kind is to fail, and counts live blocks for the leak checks of tests.
#pragma once

#include "platform/testing.h"

namespace platform::detail {

// Counts the allocation and returns true when a test asked it to fail.
bool AllocationShouldFail(testing::AllocKind kind);
bool FreeShouldFail();
void NoteBlockAllocated(testing::AllocKind kind);
void NoteBlockFreed(testing::AllocKind kind);

}  // namespace platform::detail
