// Rows of stored blue, green, red[, x] pixels, as TGA and BMP files hold
// them, into the picture's red, green, blue, 0 pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// bytesPerPixel is 3 or 4; the fourth byte of a 4-byte pixel is not used.
void ConvertBgrRow(const std::uint8_t* from, std::uint8_t* to, std::size_t width, int bytesPerPixel);

// The vector part, in its own file (bgr_rows_sse2.cpp): converts 4-byte
// pixels four at a time as far as whole fours go and returns how many it
// converted. On machines without vector instructions it converts none.
std::size_t ConvertPixelFours(const std::uint8_t* from, std::uint8_t* to, std::size_t width);
