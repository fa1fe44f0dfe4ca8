// Byte exchange for big-endian file formats read on a little-endian machine.
#pragma once

#include <cstdint>

constexpr std::uint16_t SwapWord(std::uint16_t value) {
  return static_cast<std::uint16_t>((value << 8) | (value >> 8));
}

constexpr std::uint32_t SwapLong(std::uint32_t value) {
  return (static_cast<std::uint32_t>(SwapWord(static_cast<std::uint16_t>(value))) << 16) |
         SwapWord(static_cast<std::uint16_t>(value >> 16));
}
