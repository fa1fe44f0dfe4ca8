// Planar bitmaps: all planes of a picture live in one zero-filled block of
// global memory, plane i starting i * RowCount * BytesPerRow bytes after the
// first, which owns the block.
#pragma once

#include <cstdint>

#include "resio/picture.h"

// Rows padded to 16 bits, as planar pictures store them.
constexpr std::uint16_t PlaneRowBytes(int width) {
  return static_cast<std::uint16_t>(((width + 15) >> 3) & ~1);
}

void InitPlanes(BitPlanes* planes, int planeCount, int width, int height);
// 1, or 0 when the block cannot be had (including more than 32 planes or a
// block larger than any picture may take).
int AllocPlanes(BitPlanes* planes, int width, int height, int planeCount);
void ReleasePlanes(BitPlanes* planes);

// Counts every allocation, release and WritePlaneValue of planes, so that
// pixels decoded from planes and kept for later can tell they are stale.
extern std::uint64_t PlaneChanges;

// Bit i of the result is the pixel's bit in plane i, for i below PlaneCount.
std::uint32_t ReadPlaneValue(const BitPlanes* planes, int x, int y);
void WritePlaneValue(BitPlanes* planes, int x, int y, std::uint32_t value);
