// The 3-3-2 colour code RRRGGGBB shared by the window palette, the palette
// surface and the fixed cube: three bits of red, three of green, two of blue.
#pragma once

#include <cstdint>

constexpr std::uint8_t CodeRed(std::uint8_t code) { return static_cast<std::uint8_t>((code >> 5) * 255 / 7); }
constexpr std::uint8_t CodeGreen(std::uint8_t code) {
  return static_cast<std::uint8_t>(((code >> 2) & 7) * 255 / 7);
}
constexpr std::uint8_t CodeBlue(std::uint8_t code) { return static_cast<std::uint8_t>((code & 3) * 85); }

// The code whose cell holds the colour: the top bits of each channel.
constexpr std::uint8_t ColourCode(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<std::uint8_t>((red & 0xE0) | ((green & 0xE0) >> 3) | (blue >> 6));
}
