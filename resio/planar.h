// Planar bitmaps and what the planar readers share: the planes' block, one
// pixel's value, sixty-four pixels' values at once (with a vector form in
// planar_sse2.cpp), and the pixel functions over planes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "resio/picture.h"

// ---- the planes -------------------------------------------------------------

// All planes of a picture live in one zero-filled block of global memory,
// plane i starting i * RowCount * BytesPerRow bytes after the first, which
// owns the block.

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

// ---- eight pixels at once ---------------------------------------------------

// An 8 x 8 bit matrix, byte r being row r and bit c of it column c: bit
// 8c + r of the result is bit 8r + c of x.
constexpr std::uint64_t Transpose8x8(std::uint64_t x) {
  x = (x & 0xAA55AA55AA55AA55ULL) | ((x & 0x00AA00AA00AA00AAULL) << 7) | ((x >> 7) & 0x00AA00AA00AA00AAULL);
  x = (x & 0xCCCC3333CCCC3333ULL) | ((x & 0x0000CCCC0000CCCCULL) << 14) | ((x >> 14) & 0x0000CCCC0000CCCCULL);
  x = (x & 0xF0F0F0F00F0F0F0FULL) | ((x & 0x00000000F0F0F0F0ULL) << 28) | ((x >> 28) & 0x00000000F0F0F0F0ULL);
  return x;
}

// Plane bytes (byte i = plane i, leftmost pixel in bit 7) to the values of the
// eight pixels (byte 7 - j = value of pixel j, bit i from plane i); the same
// call turns values back into plane bytes.
constexpr std::uint64_t PlanesToValues(std::uint64_t planeBytes) { return Transpose8x8(planeBytes); }
constexpr std::uint64_t ValuesToPlanes(std::uint64_t values) { return Transpose8x8(values); }

// ---- sixty-four pixels at once ----------------------------------------------

// Sixty-four pixels of a planar row decoded (and encoded) at once: a byte of
// each plane holds a bit of eight pixels, so eight bytes of each hold
// sixty-four, and turning them into values is one bit-matrix transpose for
// all of them.

constexpr int kGroupPixels = 64;
constexpr std::size_t kGroupBytes = kGroupPixels / 8;

// The group of pixels x with x / 64 = x0 / 64.
constexpr std::size_t GroupStartByte(int x) { return static_cast<std::size_t>(x >> 6) * kGroupBytes; }

// Bytes of the group from `at` that the row still has.
inline std::size_t GroupBytesLeft(std::size_t at, std::size_t rowEnd) {
  return rowEnd - at < kGroupBytes ? rowEnd - at : kGroupBytes;
}

// The group's eight bytes of a plane, as one little-endian word; bytes past
// the row's end count as 0.
inline std::uint64_t GroupWord(const std::uint8_t* plane, std::size_t at, std::size_t rowEnd) {
  std::uint64_t word = 0;
  std::size_t bytes = GroupBytesLeft(at, rowEnd);
  if (bytes == kGroupBytes)
    std::memcpy(&word, plane + at, kGroupBytes);
  else
    std::memcpy(&word, plane + at, bytes);
  return word;
}

// values[j] := the value of pixel j of the group whose bytes start at `at`
// in each of the first planeCount planes, bit i from planes[i], shifted up
// by `scale` (planeCount + scale is at most 8). Only bytes before
// rowEnd are read; pixels past it get 0. `at` is below rowEnd.
void DecodeGroupValues(std::uint8_t* const* planes, int planeCount, std::size_t at, std::size_t rowEnd, int scale,
                       std::uint8_t* values);

// The other way: bit i of values[j] becomes pixel j's bit of the group's
// bytes in planes[i], for the first planeCount (at most 8) planes. Only
// bytes before rowEnd are written.
void EncodeGroupValues(const std::uint8_t* values, int planeCount, std::uint8_t* const* planes, std::size_t at,
                       std::size_t rowEnd);

// colours[j] := red | green << 8 | blue << 16 from three groups of values.
void InterleaveGroupColours(const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue,
                            std::uint32_t* colours);

// The same without vector instructions: what machines without them use, and
// what the vector versions are checked against.
void DecodeGroupValuesPortable(std::uint8_t* const* planes, int planeCount, std::size_t at, std::size_t rowEnd,
                               int scale, std::uint8_t* values);
void EncodeGroupValuesPortable(const std::uint8_t* values, int planeCount, std::uint8_t* const* planes, std::size_t at,
                               std::size_t rowEnd);
void InterleaveGroupColoursPortable(const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue,
                                    std::uint32_t* colours);

// ---- pixel functions --------------------------------------------------------

// Over the picture's plane slots.
// Colour-mapped pictures. Values without a table entry show black.
PixelFunction IndexedPixelFunction(int planes, int colourCount);
PixelFunction HalfBrightPixelFunction(int planes, int colourCount);
// Planar true colour with the picture's PlanesPerColour planes per component.
PixelFunction TrueColourPixelFunction(int planesPerColour);
