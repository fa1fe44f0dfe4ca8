// The dither kernels and their noise source, on a palette surface record
// set up the way an open surface sets it up.
#include <gtest/gtest.h>

#include <cstdint>

#include "exec/memory.h"
#include "platform/testing.h"
#include "renio/display_record.h"
#include "renio/dither.h"
#include "renio/noise.h"

namespace {

// A surface with just the fields SetupDither needs. The record is a local of the constructor, so
// whatever the kernel uses later must be in the surface. The object owns NoiseTable and frees it,
// so it must not be copied.
struct Dithered {
  PaletteSurface surface{};
  explicit Dithered(int mode, int amplitude = 64) {
    surface.BandDepth = 8;
    DisplayRecord record{};
    record.Settings.DitherMode = static_cast<std::uint8_t>(mode);
    record.Settings.DitherAmplitude = static_cast<std::uint8_t>(amplitude);
    SetupDither(&surface, &record);
  }
  // NoiseTable is null for mode 0 and after a failed allocation, so MemFree is also called with
  // null.
  ~Dithered() { MemFree(surface.NoiseTable, 256); }
  // The offset the kernel adds to a mid grey at (x, y).
  int Offset(int x, int y, std::uint8_t grey = 100) {
    const std::uint8_t in[4] = {grey, grey, grey, 77};
    std::uint8_t out[4] = {};
    surface.Kernel(&surface, x, y, in, out);
    EXPECT_EQ(out[0], out[1]);
    EXPECT_EQ(out[1], out[2]);
    EXPECT_EQ(out[3], 77);  // the fourth byte is carried
    return out[0] - grey;
  }
};

TEST(Noise, PermutationAndFirstBytes) {
  const std::uint8_t kFirst[16] = {11, 61, 186, 4, 191, 94, 17, 72, 179, 66, 37, 204, 231, 102, 36, 95};
  // 256 byte values without a repeat must be all of 0 to 255, which makes the table a permutation.
  bool seen[256] = {};
  for (int i = 0; i < 256; ++i) {
    if (i < 16) {
      EXPECT_EQ(NoisePermutation[i], kFirst[i]);
    }
    EXPECT_FALSE(seen[NoisePermutation[i]]);
    seen[NoisePermutation[i]] = true;
  }
  // The four bytes expected here are entries 11 to 14 of the permutation, and 11 is its first
  // entry.
  NoiseCounter = 0;
  EXPECT_EQ(NoiseByte(), 204);
  EXPECT_EQ(NoiseByte(), 231);
  EXPECT_EQ(NoiseByte(), 102);
  EXPECT_EQ(NoiseByte(), 36);
  // The counter is 16 bits wide: one step past 0xFFFF brings it back to 0.
  NoiseCounter = 0xFFFF;
  NoiseByte();
  EXPECT_EQ(NoiseCounter, 0);
}

TEST(Dither, OrderedKernelAtAmplitude64) {
  Dithered d(5);
  EXPECT_EQ(d.surface.Level, 15);
  EXPECT_EQ(d.surface.HalfLevel, 7);
  EXPECT_EQ(d.surface.Strength, 21);
  // The four cells of the 2 x 2 pattern are Strength, HalfLevel, Level and 0. Only the lowest bit
  // of x and y counts, so (3, 5) gives the same as (1, 1).
  EXPECT_EQ(d.Offset(0, 0), 21);
  EXPECT_EQ(d.Offset(1, 0), 7);
  EXPECT_EQ(d.Offset(1, 1), 15);
  EXPECT_EQ(d.Offset(0, 1), 0);
  EXPECT_EQ(d.Offset(2, 2), 21);
  EXPECT_EQ(d.Offset(3, 5), 15);
  // Saturation: 250 + 21 stops at 255.
  EXPECT_EQ(d.Offset(0, 0, 250), 5);
}

TEST(Dither, AlternateRowsKernel) {
  Dithered d(4);
  EXPECT_EQ(d.surface.Level, 15);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(d.Offset(x, 0), 15);
    EXPECT_EQ(d.Offset(x, 1), 0);
    EXPECT_EQ(d.Offset(x, 2), 15);
  }
}

TEST(Dither, HashedKernelDependsOnlyOnPosition) {
  Dithered d(3);
  EXPECT_EQ(d.surface.Level, 63);
  EXPECT_EQ(d.surface.Strength, 64);
  // By the formula below, (0, 0) gives entry 11, which is 204: 204 & 63 = 12 and 12 * 64 >> 7 = 6.
  // (1, 0) gives entry 12, 231: 39 * 64 >> 7 = 19.
  EXPECT_EQ(d.Offset(0, 0), 6);
  EXPECT_EQ(d.Offset(1, 0), 19);
  EXPECT_EQ(d.Offset(0, 0), 6);
  // Both loops run past 255, so the wrapping of row and column is tested as well.
  for (int y = 0; y < 300; y += 37)
    for (int x = 0; x < 300; x += 41) {
      int v = NoisePermutation[(NoisePermutation[y & 0xFF] + x) & 0xFF];
      EXPECT_EQ(d.Offset(x, y), ((v & 63) * 64) >> 7);
    }
}

TEST(Dither, NoiseKernelsReadTheTableAndAdvance) {
  // Both globals are zeroed before the constructor, because building the table already draws from
  // NoiseCounter.
  NoiseCounter = 0;
  NoiseStep = 0;
  Dithered mono(2);
  EXPECT_EQ(NoiseCounter, 256);  // the table took 256 noise bytes
  EXPECT_EQ(mono.surface.NoiseTable[0], ((204 & 63) * 64) >> 7);
  for (int i = 0; i < 256; ++i) EXPECT_LE(mono.surface.NoiseTable[i], 31);
  // The table index is the row's permutation entry plus NoiseStep; column 9 plays no part. One
  // step is used per pixel, so the same position gives the next entry.
  const int base = NoisePermutation[3];
  EXPECT_EQ(mono.Offset(9, 3), mono.surface.NoiseTable[(base + 0) & 0xFF]);
  EXPECT_EQ(mono.Offset(9, 3), mono.surface.NoiseTable[(base + 1) & 0xFF]);
  EXPECT_EQ(NoiseStep, 2);

  Dithered colour(1);
  NoiseStep = 10;
  // Black input makes the output the offsets themselves. Offset can't be used here, as it expects
  // equal channels, while this kernel takes a new entry for each and moves NoiseStep by three.
  const std::uint8_t in[4] = {0, 0, 0, 0};
  std::uint8_t out[4];
  colour.surface.Kernel(&colour.surface, 0, 5, in, out);
  const int p = NoisePermutation[5];
  EXPECT_EQ(out[0], colour.surface.NoiseTable[(10 + p) & 0xFF]);
  EXPECT_EQ(out[1], colour.surface.NoiseTable[(11 + p) & 0xFF]);
  EXPECT_EQ(out[2], colour.surface.NoiseTable[(12 + p) & 0xFF]);
  EXPECT_EQ(NoiseStep, 13);
}

TEST(Dither, ModesWithoutKernel) {
  struct Case {
    int mode;
    bool table;
  };
  for (Case c : {Case{0, false}, Case{6, true}, Case{200, true}}) {
    Dithered d(c.mode);
    EXPECT_EQ(d.surface.Kernel, nullptr) << c.mode;
    EXPECT_EQ(d.surface.NoiseTable != nullptr, c.table) << c.mode;
  }
}

TEST(Dither, NoTableMeansNoKernel) {
  platform::testing::Reset();
  // The noise table is the first allocation the constructor makes. Mode 5 normally has a kernel,
  // so the null kernel comes from the failure.
  platform::testing::FailAllocation(platform::testing::AllocKind::Local, 1);
  Dithered d(5);
  platform::testing::StopFailingAllocations();
  EXPECT_EQ(d.surface.NoiseTable, nullptr);
  EXPECT_EQ(d.surface.Kernel, nullptr);
}

}  // namespace
