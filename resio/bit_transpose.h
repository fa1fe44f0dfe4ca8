// Moving between eight plane bytes and eight pixel values at once.
#pragma once

#include <cstdint>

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
