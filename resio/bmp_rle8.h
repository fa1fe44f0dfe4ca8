// Expansion of BMP run-length data with 8-bit codes into stored rows.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes into rows x rowBytes bytes of out (already zero). Runs continue past
// a row's end into the next row; bytes that would land beyond the block are
// dropped, and decoding ends once nothing more can land in it.
void DecodeRle8(const std::uint8_t* packed, std::size_t packedSize, std::uint8_t* out, std::size_t rowBytes,
                std::size_t rows);
