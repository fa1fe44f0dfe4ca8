// BMP files with the Windows 40-byte or the OS/2 12-byte information header.
// The rows stay in one block as stored (bottom row first); the pixel
// function reads them in place.
//
//   probe            "BM" at the start
//   header fields    file header, then one of the two information headers
//   colour table     2^bits entries, as many read as the file stores
//   pixel functions  by bit count, over the stored rows
//   RLE8             run-length data expanded into the stored rows
//   reader           headers, table, pixel data
#include <algorithm>
#include <array>
#include <cstring>

#include "exec/errors.h"
#include "exec/memory.h"
#include "resio/file_io.h"
#include "resio/global_block.h"
#include "resio/picture_size.h"
#include "resio/raise.h"
#include "resio/readers.h"

int ProbeBmp(std::FILE* file) {
  std::uint8_t head[2];
  return ReadFileStart(file, head, sizeof head) && head[0] == 'B' && head[1] == 'M';
}

namespace {

constexpr const char* kModule = "resio/LOADBMP";

// File header: 14 bytes, little-endian, followed by the information header
// whose first field is its own size.
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr int kFileSizeAt = 2;     // uint32: size of the whole file, as the writer saw it
constexpr int kPixelOffsetAt = 10;  // uint32: where the pixel data starts
constexpr int kHeaderSizeAt = 14;   // uint32: size of the information header

// Windows information header, offsets from its start (its size field at 0).
constexpr std::uint32_t kWindowsHeaderSize = 40;
constexpr int kWinWidthAt = 4;        // int32
constexpr int kWinHeightAt = 8;       // int32, negative for rows stored top row first
constexpr int kWinBitCountAt = 14;    // uint16 (planes at 12 are ignored)
constexpr int kWinCompressionAt = 16; // uint32
constexpr int kWinImageSizeAt = 20;   // uint32: bytes of run-length data
constexpr int kWinColoursUsedAt = 32; // uint32: 0 means 2^bits

// OS/2 core header, offsets from its start.
constexpr std::uint32_t kOs2HeaderSize = 12;
constexpr int kOs2WidthAt = 4;     // uint16
constexpr int kOs2HeightAt = 6;    // uint16
constexpr int kOs2BitCountAt = 10; // uint16 (planes at 8 are ignored)

enum Compression : std::uint32_t { kNone = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// What the two header kinds tell, as read.
struct BmpLayout {
  std::uint32_t pixelOffset;
  std::uint32_t remaining;  // file-size field less what precedes the pixels (unsigned, may wrap)
  std::int64_t width;
  std::int64_t height;  // negative: rows stored top row first
  unsigned bitCount;
  std::uint32_t compression;
  std::uint32_t imageSize;
  std::uint32_t coloursUsed;  // 0 for the OS/2 header
  std::uint32_t entrySize;    // bytes of a colour-table entry
  std::uint32_t tableStart;
};

bool KnownBitCount(unsigned bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// ---- pixel functions --------------------------------------------------------

const std::uint8_t* StoredRow(const Picture* picture, int y) {
  return picture->PixelData +
         static_cast<std::size_t>(static_cast<unsigned>(picture->Height - 1 - y)) * picture->BitPlanes.BytesPerRow;
}

template <int Bits>
int ReadIndexed(std::uint8_t* colour, const Picture* picture, int x, int y) {
  const std::uint8_t* row = StoredRow(picture, y);
  auto column = static_cast<unsigned>(x);
  std::size_t value;
  if constexpr (Bits == 1)
    value = (row[column >> 3] >> (~column & 7)) & 1u;
  else if constexpr (Bits == 4)
    value = (row[column >> 1] >> ((~column & 1) << 2)) & 15u;
  else
    value = row[column];
  // The table always has 2^Bits entries, so every value has one.
  std::memcpy(colour, picture->ColourTable + 4 * value, 4);
  return static_cast<int>(value);
}

// 5-bit channels scaled to 0-255 with rounding, so that 31 is full intensity.
constexpr std::array<std::uint8_t, 32> kFiveBitLevels = [] {
  std::array<std::uint8_t, 32> levels{};
  for (unsigned v = 0; v < 32; ++v) levels[v] = static_cast<std::uint8_t>((v * 255 + 15) / 31);
  return levels;
}();

int Read16(std::uint8_t* colour, const Picture* picture, int x, int y) {
  const std::uint8_t* p = StoredRow(picture, y) + 2 * static_cast<std::size_t>(static_cast<unsigned>(x));
  unsigned word = p[0] | (p[1] << 8);
  colour[0] = kFiveBitLevels[(word >> 10) & 31];
  colour[1] = kFiveBitLevels[(word >> 5) & 31];
  colour[2] = kFiveBitLevels[word & 31];
  return 1;
}

template <int BytesPerPixel>
int ReadDirect(std::uint8_t* colour, const Picture* picture, int x, int y) {
  const std::uint8_t* p = StoredRow(picture, y) + BytesPerPixel * static_cast<std::size_t>(static_cast<unsigned>(x));
  colour[0] = p[2];
  colour[1] = p[1];
  colour[2] = p[0];
  return 1;
}

// Null for a bit count the reader does not accept.
PixelFunction BmpPixelFunction(unsigned bitCount) {
  switch (bitCount) {
    case 1: return ReadIndexed<1>;
    case 4: return ReadIndexed<4>;
    case 8: return ReadIndexed<8>;
    case 16: return Read16;
    case 24: return ReadDirect<3>;
    case 32: return ReadDirect<4>;
    default: return nullptr;
  }
}

// ---- headers and colour table ----------------------------------------------

// Sets size fields and the pixel function; false when the picture cannot be
// held (sizes that do not fit the record, top-down run-length data).
bool SetGeometry(Picture* picture, const BmpLayout& layout) {
  bool topDown = layout.height < 0;
  std::int64_t rows = topDown ? -layout.height : layout.height;
  if (!SizeFitsRecord(layout.width, rows, 0)) return false;
  if (topDown && layout.compression != kNone) return false;
  std::int64_t rowBytes = ((layout.bitCount * layout.width + 31) >> 3) & ~std::int64_t{3};
  if (rowBytes > UINT16_MAX) return false;
  picture->Width = static_cast<std::int16_t>(layout.width);
  picture->Height = static_cast<std::int16_t>(rows);
  picture->Depth = static_cast<std::int16_t>(layout.bitCount);
  picture->BitPlanes.BytesPerRow = static_cast<std::uint16_t>(rowBytes);
  picture->ReadPixel = BmpPixelFunction(layout.bitCount);
  return true;
}

// Reads the entries the file stores; the rest of the 2^bits table stays black.
bool ReadColourTable(std::FILE* file, Picture* picture, BmpLayout* layout, unsigned tableBelow) {
  if (layout->bitCount >= tableBelow) return true;
  std::uint32_t entries = 1u << layout->bitCount;
  picture->ColourTable = static_cast<std::uint8_t*>(MemAlloc(entries * 4, 0));
  if (picture->ColourTable == nullptr) return false;
  picture->ColourCount = static_cast<std::int16_t>(entries);

  std::uint32_t stored = layout->coloursUsed >= 1 && layout->coloursUsed <= entries ? layout->coloursUsed : entries;
  std::uint32_t room = layout->pixelOffset > layout->tableStart
                           ? (layout->pixelOffset - layout->tableStart) / layout->entrySize
                           : 0;
  if (stored > room) stored = room;
  if (stored == 0) return true;
  std::uint8_t bytes[256 * 4];
  if (!ReadItem(file, bytes, stored * layout->entrySize)) return false;
  for (std::uint32_t i = 0; i < stored; ++i) {
    const std::uint8_t* from = bytes + i * layout->entrySize;  // blue, green, red[, reserved]
    std::uint8_t* to = picture->ColourTable + 4 * i;
    to[0] = from[2];
    to[1] = from[1];
    to[2] = from[0];
  }
  layout->remaining -= stored * layout->entrySize;
  return true;
}

// `h` holds the whole information header, its size field included.
int ReadWindowsHeader(std::FILE* file, Picture* picture, BmpLayout* layout, std::uint8_t* h) {
  if (!ReadItem(file, h + 4, kWindowsHeaderSize - 4)) return 0;
  layout->width = static_cast<std::int32_t>(LittleLong(h + kWinWidthAt));
  layout->height = static_cast<std::int32_t>(LittleLong(h + kWinHeightAt));
  layout->bitCount = LittleWord(h + kWinBitCountAt);
  layout->compression = LittleLong(h + kWinCompressionAt);
  layout->imageSize = LittleLong(h + kWinImageSizeAt);
  layout->coloursUsed = LittleLong(h + kWinColoursUsedAt);
  layout->entrySize = 4;
  layout->tableStart = kFileHeaderSize + kWindowsHeaderSize;
  if (layout->compression == kBitFields) return Raise(kModule, 390, ErrUnsupported);
  if (!KnownBitCount(layout->bitCount)) return Raise(kModule, 413, ErrUnsupported);
  if (!SetGeometry(picture, *layout)) return 0;
  picture->FormatMode = static_cast<std::int32_t>(layout->compression);
  if (layout->compression == kRle8 || layout->compression == kRle4)
    picture->PackedSize = static_cast<std::int32_t>(layout->imageSize);
  layout->remaining -= kWindowsHeaderSize;
  return ReadColourTable(file, picture, layout, 16);
}

int ReadOs2Header(std::FILE* file, Picture* picture, BmpLayout* layout, std::uint8_t* h) {
  if (!ReadItem(file, h + 4, kOs2HeaderSize - 4)) return 0;
  layout->width = LittleWord(h + kOs2WidthAt);
  layout->height = LittleWord(h + kOs2HeightAt);
  layout->bitCount = LittleWord(h + kOs2BitCountAt);
  layout->compression = kNone;
  layout->entrySize = 3;
  layout->tableStart = kFileHeaderSize + kOs2HeaderSize;
  if (!KnownBitCount(layout->bitCount)) return Raise(kModule, 413, ErrUnsupported);
  if (!SetGeometry(picture, *layout)) return 0;
  layout->remaining -= kOs2HeaderSize;
  // A 16-bit picture does not use a table, and 2^16 entries could not be counted.
  return ReadColourTable(file, picture, layout, 16);
}

// ---- RLE8 -------------------------------------------------------------------

// Position of the decoder: a stored row and a column that may run past the
// row's end (such bytes continue in the next row, as the data intends).
struct RleCursor {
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

// Writes into rows x rowBytes bytes of out (already zero). Runs continue past
// a row's end into the next row; bytes that would land beyond the block are
// dropped, and decoding ends once nothing more can land in it.
void DecodeRle8(const std::uint8_t* packed, std::size_t packedSize, std::uint8_t* out, std::size_t rowBytes,
                std::size_t rows) {
  if (rowBytes == 0 || rows == 0) return;
  RleCursor cursor{out, rowBytes, rows};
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

// ---- pixel data -------------------------------------------------------------

void ReverseRows(std::uint8_t* rows, std::size_t rowBytes, std::size_t count) {
  for (std::size_t top = 0, bottom = count; top + 1 < bottom; ++top) {
    --bottom;
    std::swap_ranges(rows + top * rowBytes, rows + (top + 1) * rowBytes, rows + bottom * rowBytes);
  }
}

int ReadRunLengthData(std::FILE* file, Picture* picture) {
  auto packedSize = static_cast<std::uint32_t>(picture->PackedSize);
  auto* packed = static_cast<std::uint8_t*>(MemAlloc(packedSize, 0));
  if (packed == nullptr) return 0;
  int result = ReadItem(file, packed, packedSize);
  if (result && picture->FormatMode == kRle4) result = Raise(kModule, 201, ErrUnsupported);
  if (result)
    DecodeRle8(packed, packedSize, picture->PixelData, picture->BitPlanes.BytesPerRow,
               static_cast<std::size_t>(picture->Height));
  MemFree(packed, packedSize);
  return result;
}

int ReadPixelData(std::FILE* file, Picture* picture, const BmpLayout& layout) {
  std::uint64_t size = std::uint64_t{picture->BitPlanes.BytesPerRow} * static_cast<std::uint64_t>(picture->Height);
  if (std::fseek(file, layout.pixelOffset, SEEK_SET) != 0) return 0;
  bool runLength = picture->FormatMode == kRle8 || picture->FormatMode == kRle4;
  if (picture->FormatMode == kNone && layout.remaining < size) return Raise(kModule, 297, ErrShortData);

  // What would be a short read later is one now, before anything is allocated.
  std::int64_t length = FileLength(file);
  std::uint64_t needed = runLength ? static_cast<std::uint64_t>(picture->PackedSize) : size;
  if (length < 0 || (runLength && picture->PackedSize <= 0) || layout.pixelOffset + needed > static_cast<std::uint64_t>(length))
    return 0;

  picture->PixelData = static_cast<std::uint8_t*>(AllocGlobalBlock(size));
  if (picture->PixelData == nullptr) return 0;
  if (runLength) return ReadRunLengthData(file, picture);
  if (size == 0) return 1;
  if (!ReadItem(file, picture->PixelData, size)) return 0;
  if (layout.height < 0) ReverseRows(picture->PixelData, picture->BitPlanes.BytesPerRow, picture->Height);
  return 1;
}

// ---- reader -----------------------------------------------------------------

int ReadBmpInto(std::FILE* file, Picture* picture) {
  std::uint8_t head[kFileHeaderSize];
  std::uint8_t info[kWindowsHeaderSize];  // the largest information header read
  if (!ReadItem(file, head, kFileHeaderSize) || !ReadItem(file, info, 4)) return 0;
  if (head[0] != 'B' || head[1] != 'M') return 0;
  BmpLayout layout{};
  layout.remaining = LittleLong(head + kFileSizeAt) - kFileHeaderSize;
  layout.pixelOffset = LittleLong(head + kPixelOffsetAt);
  std::uint32_t headerSize = LittleLong(info + kHeaderSizeAt - kFileHeaderSize);
  int read;
  if (headerSize == kWindowsHeaderSize)
    read = ReadWindowsHeader(file, picture, &layout, info);
  else if (headerSize == kOs2HeaderSize)
    read = ReadOs2Header(file, picture, &layout, info);
  else
    read = Raise(kModule, 547, ErrUnsupported);
  return read && ReadPixelData(file, picture, layout);
}

}  // namespace

int ReadBmp(std::FILE* file, Picture* picture) {
  if (ReadBmpInto(file, picture)) return 1;
  FreeGlobalBlock(picture->PixelData);
  picture->PixelData = nullptr;
  if (picture->ColourTable != nullptr) MemFree(picture->ColourTable, static_cast<std::uint32_t>(picture->ColourCount) * 4);
  picture->ColourTable = nullptr;
  picture->ColourCount = 0;
  return 0;
}
