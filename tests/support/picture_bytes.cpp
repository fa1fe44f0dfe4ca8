/*
 * Appends integers in either byte order, text and whole buffers to the end of a growing byte
 * vector, and packs small pixel values into rows. The 32-bit writers hand two halves to the 16-bit
 * ones, so the order of the halves has to agree with the order of the bytes.
 */
#include "tests/support/picture_bytes.h"

namespace fixtures {

void PutLittle16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutLittle32(Bytes& out, std::uint32_t value) {
  PutLittle16(out, value & 0xFFFF);
  PutLittle16(out, value >> 16);
}

void PutBig16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

void PutBig32(Bytes& out, std::uint32_t value) {
  PutBig16(out, value >> 16);
  PutBig16(out, value & 0xFFFF);
}

void PutText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes PackRow(const std::vector<unsigned>& values, int bits, std::size_t rowBytes) {
  Bytes row(rowBytes, 0);
  int perByte = 8 / bits;
  for (std::size_t x = 0; x < values.size(); ++x) {
    std::size_t at = x / static_cast<std::size_t>(perByte);
    // Values beyond the end of the row are dropped.
    if (at >= rowBytes) break;
    // With 2 bits, x = 1 gives 8 - 2 * 2 = 4, so the second pixel takes bits 5 and 4.
    int shift = 8 - bits * (static_cast<int>(x % static_cast<std::size_t>(perByte)) + 1);
    row[at] |= static_cast<std::uint8_t>((values[x] & ((1u << bits) - 1)) << shift);
  }
  return row;
}

}  // namespace fixtures
