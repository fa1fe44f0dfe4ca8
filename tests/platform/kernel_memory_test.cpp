/*
 * Exercises the global and local memory calls together with the test hooks that count live blocks
 * and make a chosen allocation or free fail. The counters and pending failures are shared by the
 * whole process, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel.h"
#include "platform/testing.h"

namespace {

namespace pt = platform::testing;

class KernelMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { pt::Reset(); }
  void TearDown() override { pt::Reset(); }
};

TEST_F(KernelMemoryTest, GlobalBlocksLockToZeroedMemoryAndFindTheirHandle) {
  HGLOBAL handle = GlobalAlloc(GHND, 1000);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(GlobalSize(handle), 1000u);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(handle));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(bytes[i], 0);
  EXPECT_EQ(GlobalHandle(bytes), handle);
  EXPECT_FALSE(GlobalUnlock(handle));  // the last lock is gone
  EXPECT_EQ(GlobalFree(handle), nullptr);
  EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Global), 0);
}

TEST_F(KernelMemoryTest, LocalFreeReturnsNullOnSuccessAndTheBlockOnFailure) {
  HLOCAL block = LocalAlloc(LMEM_ZEROINIT, 10);
  ASSERT_NE(block, nullptr);
  // The failure is used up by one call: the first LocalFree hands the block back still live, and
  // the second really frees it.
  pt::FailNextFree();
  EXPECT_EQ(LocalFree(block), block);
  EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Local), 1);
  EXPECT_EQ(LocalFree(block), nullptr);
  EXPECT_EQ(LocalFree(nullptr), nullptr);
  EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Local), 0);
}

TEST_F(KernelMemoryTest, NthAllocationOfAKindFails) {
  // Global requests are a, b, c, d, so c is the third and fails; the failed one still counts,
  // giving 4 allocations but 3 blocks to free.
  pt::FailAllocation(pt::AllocKind::Global, 3);
  HGLOBAL a = GlobalAlloc(GHND, 4);
  HLOCAL local = LocalAlloc(LPTR, 4);  // other kinds do not count
  HGLOBAL b = GlobalAlloc(GHND, 4);
  HGLOBAL c = GlobalAlloc(GHND, 4);
  HGLOBAL d = GlobalAlloc(GHND, 4);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(local, nullptr);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(c, nullptr);
  // d was allocated after the failure, so this also requires that a successful GlobalAlloc leaves
  // the last error alone.
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_NE(d, nullptr);
  EXPECT_EQ(pt::AllocationCount(pt::AllocKind::Global), 4);
  GlobalFree(a);
  GlobalFree(b);
  GlobalFree(d);
  LocalFree(local);
  EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Any), 0);
}

TEST_F(KernelMemoryTest, HugeRequestsAreRefusedNotAttempted) {
  EXPECT_EQ(GlobalAlloc(GHND, SIZE_T{1} << 40), nullptr);
  EXPECT_EQ(LocalAlloc(LPTR, SIZE_T{1} << 40), nullptr);
  EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Any), 0);
}

TEST_F(KernelMemoryTest, ForeignPointersHaveNoGlobalHandle) {
  // The pointer tested lies 32 bytes in, so memory just before it is still inside the array.
  alignas(16) unsigned char notABlock[64] = {};
  EXPECT_EQ(GlobalHandle(notABlock + 32), nullptr);
  EXPECT_EQ(GlobalLock(nullptr), nullptr);
}

}  // namespace
