// Planar bitmaps, the bit transposes the planar code relies on, and the
// decoding of pixel groups.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/testing.h"
#include "resio/planar.h"

namespace {

namespace pt = platform::testing;

TEST(Planes, InitSetsTheRowLengthPaddedTo16Bits) {
  BitPlanes planes{};
  // A pointer that is not null, only there to show that InitPlanes clears the slots; it is never
  // followed.
  planes.Plane[7] = reinterpret_cast<std::uint8_t*>(&planes);
  // Widths round up to whole 16-bit units: 17 pixels need 32 bits, or 4 bytes, while 4064 is
  // already a multiple of 16 and gives 4064 / 8 = 508.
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

// A width of 20 pads to 4 bytes, so each plane takes 3 * 4 = 12 bytes and plane i starts 12 * i
// bytes into the block. Only Plane[0] is the start of an allocation; the other slots point inside
// it and must not be freed on their own.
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
  // The arguments are acceptable this time, so the refusal can only come from the failed
  // allocation.
  pt::FailAllocation(pt::AllocKind::Global, 1);
  EXPECT_EQ(AllocPlanes(&planes, 8, 8, 2), 0);
  pt::StopFailingAllocations();
  // After a refusal no slot may hold a pointer, so the caller has nothing to release.
  for (auto* slot : planes.Plane) EXPECT_EQ(slot, nullptr);
}

TEST(Planes, ValuesWrittenAreReadBackBitByPlane) {
  BitPlanes planes{};
  ASSERT_EQ(AllocPlanes(&planes, 19, 2, 6), 1);
  WritePlaneValue(&planes, 0, 0, 0x3F);
  // 0x25 is 100101 in binary, so it sets the pixel's bit in planes 0, 2 and 5 and leaves plane 1
  // clear, which the byte checks below rely on.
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
  // The fixed seed gives the same values on every run, so a failure can be repeated.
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
  // Plane 0 is the low byte, 0x01, and plane 1 the next, 0x80. Pixel 0 has only its plane 1 bit,
  // giving value 2 in byte 7; pixel 7 has only its plane 0 bit, giving value 1 in byte 0.
  EXPECT_EQ(PlanesToValues(0x0000000000008001ULL), 0x0200000000000001ULL);
}

using GroupDecoder = void (*)(std::uint8_t* const*, int, std::size_t, std::size_t, int, std::uint8_t*);
using GroupEncoder = void (*)(const std::uint8_t*, int, std::uint8_t* const*, std::size_t, std::size_t);
using GroupInterleaver = void (*)(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, std::uint32_t*);

// One set of group functions. Each set runs through the same tests against a bit-by-bit
// calculation, so a change to one that alters its results is caught even if the other stays right.
struct GroupVersion {
  const char* name;
  GroupDecoder decode;
  GroupEncoder encode;
  GroupInterleaver interleave;
};

class PlaneGroups : public testing::TestWithParam<GroupVersion> {};

// Every plane count and shift, groups whole and cut short by the row's end
// (bytes past it hold ones, which must not show), against the bits.
TEST_P(PlaneGroups, DecodeMatchesTheBitByBitDefinition) {
  constexpr std::size_t kRow = 29;  // three whole groups and five bytes
  std::mt19937 random(11);
  std::vector<std::vector<std::uint8_t>> storage(8, std::vector<std::uint8_t>(kRow + 8, 0xFF));
  std::uint8_t* planes[8];
  for (int i = 0; i < 8; ++i) {
    for (std::size_t b = 0; b < kRow; ++b) storage[i][b] = static_cast<std::uint8_t>(random());
    planes[i] = storage[i].data();
  }
  for (int count = 1; count <= 8; ++count) {
    // The sum stays within 8 so that the shifted value fits a byte: five planes with scale 3 reach
    // at most 31 << 3 = 248.
    for (int scale = 0; count + scale <= 8; ++scale) {
      // The last group starts at byte 24 and has only bytes 24 to 28 inside the row. The values
      // for its remaining 24 pixels must still be written, as zeros.
      for (std::size_t at = 0; at < kRow; at += kGroupBytes) {
        std::uint8_t values[kGroupPixels];
        GetParam().decode(planes, count, at, kRow, scale, values);
        for (int j = 0; j < kGroupPixels; ++j) {
          std::size_t byte = at + static_cast<std::size_t>(j / 8);
          unsigned expected = 0;
          // The leftmost pixel is the highest bit, so pixel 9 of a group is bit 6 of its second
          // byte. For a byte past the row's end the loop doesn't run and the expected value stays
          // 0.
          for (int i = 0; byte < kRow && i < count; ++i) expected |= ((planes[i][byte] >> (7 - j % 8)) & 1u) << i;
          ASSERT_EQ(values[j], expected << scale) << count << " planes, scale " << scale << ", pixel " << at * 8 + j;
        }
      }
    }
  }
}

// Encoding writes each plane's bytes of the group from the values' bits and
// nothing at or past the row's end, nor in planes past the count.
TEST_P(PlaneGroups, EncodeMatchesTheBitByBitDefinition) {
  constexpr std::size_t kRow = 29;
  std::mt19937 random(5);
  for (int count = 1; count <= 8; ++count) {
    for (std::size_t at = 0; at < kRow; at += kGroupBytes) {
      std::uint8_t values[kGroupPixels];
      // All eight bits are random, even when fewer planes are in use, so the encoder has to ignore
      // the bits from count upwards.
      for (auto& v : values) v = static_cast<std::uint8_t>(random());
      // Filled anew for each group with 0xA5, so that any byte written outside the group, the row
      // or the plane count stands out.
      std::vector<std::vector<std::uint8_t>> storage(8, std::vector<std::uint8_t>(kRow + 8, 0xA5));
      std::uint8_t* planes[8];
      for (int i = 0; i < 8; ++i) planes[i] = storage[i].data();
      GetParam().encode(values, count, planes, at, kRow);
      for (int i = 0; i < 8; ++i) {
        for (std::size_t b = 0; b < kRow + 8; ++b) {
          std::uint8_t expected = 0xA5;
          // Only here may the filler be replaced. Byte 25 of the group at 24 is built from values
          // 8 to 15, the first of them going to bit 7.
          if (i < count && b >= at && b < at + kGroupBytes && b < kRow) {
            expected = 0;
            for (int j = 0; j < 8; ++j)
              expected |= static_cast<std::uint8_t>(((values[(b - at) * 8 + static_cast<std::size_t>(j)] >> i) & 1u) << (7 - j));
          }
          ASSERT_EQ(storage[i][b], expected) << count << " planes, group at " << at << ", plane " << i << ", byte " << b;
        }
      }
    }
  }
}

TEST_P(PlaneGroups, InterleavedColoursAreRedGreenBlueZero) {
  std::uint8_t red[kGroupPixels], green[kGroupPixels], blue[kGroupPixels];
  // Red runs from 0 to 63, green from 100 to 163 and blue from 255 down to 192. The ranges don't
  // overlap, so swapped channels can't pass.
  for (int j = 0; j < kGroupPixels; ++j) {
    red[j] = static_cast<std::uint8_t>(j);
    green[j] = static_cast<std::uint8_t>(100 + j);
    blue[j] = static_cast<std::uint8_t>(255 - j);
  }
  std::uint32_t colours[kGroupPixels];
  GetParam().interleave(red, green, blue, colours);
  for (int j = 0; j < kGroupPixels; ++j) {
    std::uint8_t bytes[4];
    // Looks at the bytes as they lie in memory, so the required order is red, green, blue, zero
    // whatever the byte order of the machine.
    std::memcpy(bytes, &colours[j], 4);
    ASSERT_EQ(bytes[0], red[j]);
    ASSERT_EQ(bytes[1], green[j]);
    ASSERT_EQ(bytes[2], blue[j]);
    ASSERT_EQ(bytes[3], 0);
  }
}

// Runs the decode, encode and interleave tests once for each set, with the set's name in the test
// name to show which one failed.
INSTANTIATE_TEST_SUITE_P(Versions, PlaneGroups,
                         testing::Values(GroupVersion{"in_use", DecodeGroupValues, EncodeGroupValues, InterleaveGroupColours},
                                         GroupVersion{"portable", DecodeGroupValuesPortable, EncodeGroupValuesPortable,
                                                      InterleaveGroupColoursPortable}),
                         [](const testing::TestParamInfo<GroupVersion>& info) { return std::string(info.param.name); });

}  // namespace
