// Planar bitmaps and the bit transposes the planar code relies on.
#include <gtest/gtest.h>

#include <random>

#include "platform/testing.h"
#include "resio/bit_transpose.h"
#include "resio/planes.h"

namespace {

namespace pt = platform::testing;

TEST(Planes, InitSetsTheRowLengthPaddedTo16Bits) {
  BitPlanes planes{};
  planes.Plane[7] = reinterpret_cast<std::uint8_t*>(&planes);
  const std::pair<int, int> widths[] = {{1, 2}, {16, 2}, {17, 4}, {320, 40}, {4064, 508}, {0, 0}};
  for (auto [width, bytes] : widths) {
    InitPlanes(&planes, 5, width, 9);
    EXPECT_EQ(planes.BytesPerRow, bytes) << width;
  }
  EXPECT_EQ(planes.RowCount, 9);
  EXPECT_EQ(planes.PlaneCount, 5);
  EXPECT_EQ(planes.PlaneFlags, 0);
  for (auto* slot : planes.Plane) EXPECT_EQ(slot, nullptr);
}

TEST(Planes, AllocatedPlanesShareOneZeroBlockOwnedByTheFirstSlot) {
  BitPlanes planes{};
  int before = pt::LiveBlocks(pt::AllocKind::Global);
  ASSERT_EQ(AllocPlanes(&planes, 20, 3, 4), 1);
  EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Global), before + 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(planes.Plane[i], planes.Plane[0] + i * 3 * 4);
    for (int b = 0; b < 12; ++b) EXPECT_EQ(planes.Plane[i][b], 0);
  }
  EXPECT_EQ(planes.Plane[4], nullptr);
  ReleasePlanes(&planes);
  EXPECT_EQ(planes.Plane[0], nullptr);
  EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Global), before);
}

TEST(Planes, AllocationRefusesWhatCannotBeHeld) {
  BitPlanes planes{};
  EXPECT_EQ(AllocPlanes(&planes, 8, 8, 33), 0);
  EXPECT_EQ(AllocPlanes(&planes, 40000, 8, 1), 0);
  pt::FailAllocation(pt::AllocKind::Global, 1);
  EXPECT_EQ(AllocPlanes(&planes, 8, 8, 2), 0);
  pt::StopFailingAllocations();
  for (auto* slot : planes.Plane) EXPECT_EQ(slot, nullptr);
}

TEST(Planes, ValuesWrittenAreReadBackBitByPlane) {
  BitPlanes planes{};
  ASSERT_EQ(AllocPlanes(&planes, 19, 2, 6), 1);
  WritePlaneValue(&planes, 0, 0, 0x3F);
  WritePlaneValue(&planes, 9, 1, 0x25);
  WritePlaneValue(&planes, 18, 1, 0x2A);
  WritePlaneValue(&planes, 18, 1, 0x01);  // clears the bits that are now 0
  EXPECT_EQ(ReadPlaneValue(&planes, 0, 0), 0x3Fu);
  EXPECT_EQ(ReadPlaneValue(&planes, 1, 0), 0u);
  EXPECT_EQ(ReadPlaneValue(&planes, 9, 1), 0x25u);
  EXPECT_EQ(ReadPlaneValue(&planes, 18, 1), 0x01u);
  // Pixel (9, 1) of plane 0 is bit 6 of byte 1 * 4 + 1.
  EXPECT_EQ(planes.Plane[0][5], 0x40);
  EXPECT_EQ(planes.Plane[2][5], 0x40);
  EXPECT_EQ(planes.Plane[1][5], 0x00);
  ReleasePlanes(&planes);
}

TEST(BitTranspose, MatchesTheBitByBitDefinition) {
  std::mt19937_64 random(7);
  for (int n = 0; n < 200; ++n) {
    std::uint64_t x = random();
    std::uint64_t t = Transpose8x8(x);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) ASSERT_EQ((t >> (8 * c + r)) & 1, (x >> (8 * r + c)) & 1);
    EXPECT_EQ(Transpose8x8(t), x);
  }
  // Plane bytes to values: pixel 0 (bit 7 of each plane byte) lands in byte 7.
  EXPECT_EQ(PlanesToValues(0x0000000000000080ULL), 0x0100000000000000ULL);
  EXPECT_EQ(PlanesToValues(0x0000000000008001ULL), 0x0200000000000001ULL);
}

}  // namespace
