// Byte helpers shared by the picture-file builders.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

void PutLittle16(Bytes& out, std::uint32_t value);
void PutLittle32(Bytes& out, std::uint32_t value);
void PutBig16(Bytes& out, std::uint32_t value);
void PutBig32(Bytes& out, std::uint32_t value);
void PutText(Bytes& out, std::string_view text);
void Append(Bytes& out, const Bytes& more);

// Packs pixel values of `bits` bits (1, 2, 4 or 8) into one row, leftmost
// pixel in the highest bits, padded with zeros to rowBytes.
Bytes PackRow(const std::vector<unsigned>& values, int bits, std::size_t rowBytes);

}  // namespace fixtures
