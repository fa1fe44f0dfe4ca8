// The TGA reader's vector fast path, apart from the portable code so that
// the reader reads top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>

// Converts stored 4-byte pixels (blue, green, red, x) to red, green, blue, 0
// four at a time, as far as whole fours go, and returns how many pixels it
// converted; the caller converts the rest. On machines without vector
// instructions (tga.cpp) it converts none.
std::size_t ConvertPixelFours(const std::uint8_t* from, std::uint8_t* to, std::size_t width);
