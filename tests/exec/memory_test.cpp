/*
 * Checks MemAlloc and MemFree against a platform layer that can be told to fail and that counts
 * live blocks and records message boxes. A test arms a failure, makes the calls, then reads the
 * counters and boxes. The fixture resets that shared state before and after, so a failure still
 * armed at the end of a test does not reach the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "exec/memory.h"
#include "platform/testing.h"
#include "platform/user.h"

namespace {

namespace pt = platform::testing;

class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { pt::Reset(); }
  void TearDown() override { pt::Reset(); }
};

TEST_F(MemoryTest, BlocksAreZeroFilledWhateverTheFlags) {
  for (std::uint32_t flags : {0u, 1u}) {
    auto* block = static_cast<unsigned char*>(MemAlloc(4096, flags));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(std::all_of(block, block + 4096, [](unsigned char c) { return c == 0; })) << "flags " << flags;
    MemFree(block, 4096);
  }
  EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Local), 0);
  EXPECT_TRUE(pt::MessageBoxes().empty());
}

TEST_F(MemoryTest, ReleasingNullShowsNoBox) {
  MemFree(nullptr, 16);
  EXPECT_TRUE(pt::MessageBoxes().empty());
}

TEST_F(MemoryTest, InjectedFailureReturnsNullAndReportsNothing) {
  // Without a third argument only the second allocation fails, so the third succeeds again.
  pt::FailAllocation(pt::AllocKind::Local, 2);
  void* first = MemAlloc(8, 0);
  void* second = MemAlloc(8, 0);
  void* third = MemAlloc(8, 0);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  MemFree(first, 8);
  MemFree(third, 8);
  EXPECT_TRUE(pt::MessageBoxes().empty());
  EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Local), 0);
}

TEST_F(MemoryTest, EveryAllocationFailsFromTheNthOn) {
  // With true the failure persists from the first allocation on, until StopFailingAllocations.
  pt::FailAllocation(pt::AllocKind::Any, 1, true);
  EXPECT_EQ(MemAlloc(8, 0), nullptr);
  EXPECT_EQ(MemAlloc(8, 0), nullptr);
  pt::StopFailingAllocations();
  void* block = MemAlloc(8, 0);
  EXPECT_NE(block, nullptr);
  MemFree(block, 8);
}

TEST_F(MemoryTest, GlobalFailuresDoNotTouchLocalAllocations) {
  // MemAlloc draws on the Local kind, so a failure armed for Global must pass it by.
  pt::FailAllocation(pt::AllocKind::Global, 1, true);
  void* block = MemAlloc(8, 0);
  EXPECT_NE(block, nullptr);
  MemFree(block, 8);
}

TEST_F(MemoryTest, FailedReleaseShowsTheReportBoxOnce) {
  void* block = MemAlloc(32, 0);
  // Affects a single release, which is why the second MemFree below succeeds and brings the live
  // count back to 0.
  pt::FailNextFree();
  MemFree(block, 32);
  ASSERT_EQ(pt::MessageBoxes().size(), 1u);
  const pt::MessageBoxRecord& box = pt::MessageBoxes()[0];
  EXPECT_EQ(box.text, "exec/NTALLOC (152): Memory free failed");
  EXPECT_EQ(box.caption, "Orvo 3D");  // nothing has the focus here
  EXPECT_EQ(box.style, MB_OK | MB_ICONINFORMATION);
  MemFree(block, 32);  // the block survived the failed release
  EXPECT_EQ(pt::MessageBoxes().size(), 1u);
  EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Local), 0);
}

}  // namespace
