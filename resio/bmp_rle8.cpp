#include "resio/bmp_rle8.h"

#include <algorithm>
#include <cstring>

namespace {

// Position of the decoder: a stored row and a column that may run past the
// row's end (such bytes continue in the next row, as the data intends).
struct Cursor {
  std::uint8_t* out;
  std::size_t rowBytes;
  std::size_t rows;
  std::size_t row = 0;
  std::size_t column = 0;

  // Bytes of the block from the position on; 0 when the position is beyond it.
  std::size_t Room() const {
    if (row >= rows) return 0;
    std::size_t at = row * rowBytes + column;
    std::size_t total = rows * rowBytes;
    return at < total ? total - at : 0;
  }

  // Writes what fits; false when the block is full from here on.
  bool Put(std::size_t n, const std::uint8_t* bytes, int fill) {
    std::size_t room = Room();
    std::size_t kept = std::min(n, room);
    if (kept > 0) {
      std::uint8_t* to = out + row * rowBytes + column;
      if (bytes != nullptr)
        std::memcpy(to, bytes, kept);
      else
        std::memset(to, fill, kept);
    }
    column += n;
    return room > n;
  }
};

}  // namespace

void DecodeRle8(const std::uint8_t* packed, std::size_t packedSize, std::uint8_t* out, std::size_t rowBytes,
                std::size_t rows) {
  if (rowBytes == 0 || rows == 0) return;
  Cursor cursor{out, rowBytes, rows};
  std::size_t at = 0;
  while (packedSize - at >= 2 && cursor.row < rows) {
    std::uint8_t count = packed[at];
    std::uint8_t value = packed[at + 1];
    at += 2;
    if (count != 0) {
      if (!cursor.Put(count, nullptr, value)) return;
    } else if (value == 0) {  // end of line
      ++cursor.row;
      cursor.column = 0;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta: right, then down
      if (packedSize - at < 2) return;
      cursor.column += packed[at];
      cursor.row += cursor.column / rowBytes + packed[at + 1];
      cursor.column %= rowBytes;
      at += 2;
    } else {  // literal bytes, padded to an even length
      std::size_t available = std::min<std::size_t>(value, packedSize - at);
      if (!cursor.Put(available, packed + at, 0) || available < value) return;
      at += std::min<std::size_t>(value + (value & 1u), packedSize - at);
    }
  }
}
