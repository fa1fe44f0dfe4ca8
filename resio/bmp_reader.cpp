// BMP files with the Windows 40-byte or the OS/2 12-byte header. The rows stay
// in one block as stored; the pixel function reads them in place.
#include <algorithm>
#include <cstring>

#include "exec/errors.h"
#include "exec/memory.h"
#include "resio/bmp_pixels.h"
#include "resio/bmp_rle8.h"
#include "resio/file_io.h"
#include "resio/global_block.h"
#include "resio/raise.h"
#include "resio/readers.h"

namespace {

constexpr const char* kModule = "resio/LOADBMP";
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kWindowsHeaderSize = 40;
constexpr std::uint32_t kOs2HeaderSize = 12;
constexpr std::uint32_t kBitFields = 3;

enum Compression : std::uint32_t { kNone = 0, kRle8 = 1, kRle4 = 2 };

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

// Sets size fields and the pixel function; false when the picture cannot be
// held (sizes that do not fit the record, top-down run-length data).
bool SetGeometry(Picture* picture, const BmpLayout& layout) {
  bool topDown = layout.height < 0;
  std::int64_t rows = topDown ? -layout.height : layout.height;
  if (layout.width < 0 || layout.width > INT16_MAX || rows > INT16_MAX) return false;
  if (topDown && layout.compression != kNone) return false;
  std::int64_t rowBytes = ((layout.bitCount * layout.width + 31) >> 3) & ~std::int64_t{3};
  if (rowBytes > UINT16_MAX) return false;
  picture->Width = static_cast<std::int16_t>(layout.width);
  picture->Height = static_cast<std::int16_t>(rows);
  picture->Depth = static_cast<std::int16_t>(layout.bitCount);
  picture->BitPlanes.BytesPerRow = static_cast<std::uint16_t>(rowBytes);
  picture->ReadPixel = BmpPixelFunction(static_cast<int>(layout.bitCount));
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
    const std::uint8_t* from = bytes + i * layout->entrySize;
    std::uint8_t* to = picture->ColourTable + 4 * i;
    to[0] = from[2];
    to[1] = from[1];
    to[2] = from[0];
  }
  layout->remaining -= stored * layout->entrySize;
  return true;
}

int ReadWindowsHeader(std::FILE* file, Picture* picture, BmpLayout* layout) {
  std::uint8_t h[kWindowsHeaderSize - 4];
  if (!ReadItem(file, h, sizeof h)) return 0;
  layout->width = static_cast<std::int32_t>(LittleLong(h + 0));
  layout->height = static_cast<std::int32_t>(LittleLong(h + 4));
  layout->bitCount = LittleWord(h + 10);
  layout->compression = LittleLong(h + 12);
  layout->imageSize = LittleLong(h + 16);
  layout->coloursUsed = LittleLong(h + 28);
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

int ReadOs2Header(std::FILE* file, Picture* picture, BmpLayout* layout) {
  std::uint8_t h[kOs2HeaderSize - 4];
  if (!ReadItem(file, h, sizeof h)) return 0;
  layout->width = LittleWord(h + 0);
  layout->height = LittleWord(h + 2);
  layout->bitCount = LittleWord(h + 6);
  layout->compression = kNone;
  layout->entrySize = 3;
  layout->tableStart = kFileHeaderSize + kOs2HeaderSize;
  if (!KnownBitCount(layout->bitCount)) return Raise(kModule, 413, ErrUnsupported);
  if (!SetGeometry(picture, *layout)) return 0;
  layout->remaining -= kOs2HeaderSize;
  // A 16-bit picture does not use a table, and 2^16 entries could not be counted.
  return ReadColourTable(file, picture, layout, 16);
}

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

int ReadBmpInto(std::FILE* file, Picture* picture) {
  std::uint8_t head[kFileHeaderSize + 4];
  if (!ReadItem(file, head, kFileHeaderSize) || !ReadItem(file, head + kFileHeaderSize, 4)) return 0;
  if (head[0] != 'B' || head[1] != 'M') return 0;
  BmpLayout layout{};
  layout.remaining = LittleLong(head + 2) - kFileHeaderSize;
  layout.pixelOffset = LittleLong(head + 10);
  std::uint32_t headerSize = LittleLong(head + 14);
  int read;
  if (headerSize == kWindowsHeaderSize)
    read = ReadWindowsHeader(file, picture, &layout);
  else if (headerSize == kOs2HeaderSize)
    read = ReadOs2Header(file, picture, &layout);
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
