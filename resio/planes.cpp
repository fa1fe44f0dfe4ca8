#include "resio/planes.h"

#include <cstdint>

#include "resio/global_block.h"

std::uint64_t PlaneChanges = 0;

void InitPlanes(BitPlanes* planes, int planeCount, int width, int height) {
  planes->BytesPerRow = PlaneRowBytes(width);
  planes->RowCount = static_cast<std::int16_t>(height);
  planes->PlaneFlags = 0;
  planes->PlaneCount = static_cast<std::uint8_t>(planeCount);
  for (auto& slot : planes->Plane) slot = nullptr;
}

int AllocPlanes(BitPlanes* planes, int width, int height, int planeCount) {
  ++PlaneChanges;
  InitPlanes(planes, planeCount, width, height);
  if (planeCount < 0 || planeCount > kMaxPlanes || width < 0 || width > INT16_MAX || height < 0 || height > INT16_MAX)
    return 0;
  if (planeCount == 0) return 1;  // nothing to hold, and no block without an owner
  std::uint64_t planeBytes = std::uint64_t{planes->BytesPerRow} * static_cast<std::uint64_t>(height);
  auto* block = static_cast<std::uint8_t*>(AllocGlobalBlock(planeBytes * static_cast<std::uint64_t>(planeCount)));
  if (block == nullptr) return 0;
  for (int i = 0; i < planeCount; ++i) planes->Plane[i] = block + planeBytes * static_cast<std::uint64_t>(i);
  return 1;
}

void ReleasePlanes(BitPlanes* planes) {
  ++PlaneChanges;
  FreeGlobalBlock(planes->Plane[0]);
  // Every slot, not only PlaneCount of them: PCX pictures fill slots without
  // counting them.
  for (auto& slot : planes->Plane) slot = nullptr;
}

std::uint32_t ReadPlaneValue(const BitPlanes* planes, int x, int y) {
  std::size_t offset = static_cast<std::size_t>(y) * planes->BytesPerRow + static_cast<std::size_t>(x >> 3);
  int shift = 7 - (x & 7);
  std::uint32_t value = 0;
  for (int i = 0; i < planes->PlaneCount; ++i)
    value |= static_cast<std::uint32_t>((planes->Plane[i][offset] >> shift) & 1) << i;
  return value;
}

void WritePlaneValue(BitPlanes* planes, int x, int y, std::uint32_t value) {
  ++PlaneChanges;
  std::size_t offset = static_cast<std::size_t>(y) * planes->BytesPerRow + static_cast<std::size_t>(x >> 3);
  auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
  for (int i = 0; i < planes->PlaneCount; ++i) {
    if ((value >> i) & 1)
      planes->Plane[i][offset] |= mask;
    else
      planes->Plane[i][offset] &= static_cast<std::uint8_t>(~mask);
  }
}
