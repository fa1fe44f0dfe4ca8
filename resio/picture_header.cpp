#include "resio/picture_header.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "resio/file_io.h"
#include "resio/picture.h"

namespace {

std::uint32_t BigLong(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}
std::uint16_t BigWord(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

bool ReadAt(std::FILE* file, long offset, std::uint8_t* to, std::size_t n) {
  return std::fseek(file, offset, SEEK_SET) == 0 && ReadItem(file, to, n);
}

// The BMHD chunk of the FORM, wherever it stands among the chunks.
bool ReadIffHeader(std::FILE* file, PictureHeader* header) {
  std::int64_t length = FileLength(file);
  std::int64_t at = 12;
  while (length >= 0 && at + 8 <= length) {
    std::uint8_t chunk[8];
    if (!ReadAt(file, static_cast<long>(at), chunk, sizeof chunk)) return false;
    std::uint32_t size = BigLong(chunk + 4);
    if (std::memcmp(chunk, "BMHD", 4) == 0) {
      std::uint8_t bmhd[9];
      if (size < sizeof bmhd || !ReadItem(file, bmhd, sizeof bmhd)) return false;
      header->width = BigWord(bmhd + 0);
      header->height = BigWord(bmhd + 2);
      header->depth = bmhd[8];
      return true;
    }
    if (std::memcmp(chunk, "BODY", 4) == 0) return false;
    at += 8 + static_cast<std::int64_t>(size) + (size & 1);
  }
  return false;
}

bool ReadBmpHeader(std::FILE* file, PictureHeader* header) {
  std::uint8_t h[30];
  if (!ReadAt(file, 0, h, sizeof h)) return false;
  std::uint32_t headerSize = LittleLong(h + 14);
  if (headerSize == 12) {
    header->width = LittleWord(h + 18);
    header->height = LittleWord(h + 20);
    header->depth = LittleWord(h + 24);
    return true;
  }
  // The OS/2 2.x and Windows headers the reader takes all begin like the
  // 40-byte one.
  constexpr std::uint32_t kSizes[] = {16, 40, 52, 56, 64, 108, 124};
  if (std::find(std::begin(kSizes), std::end(kSizes), headerSize) == std::end(kSizes)) return false;
  header->width = static_cast<std::int32_t>(LittleLong(h + 18));
  std::int64_t height = static_cast<std::int32_t>(LittleLong(h + 22));
  header->height = height < 0 ? -height : height;
  header->depth = LittleWord(h + 28);
  return header->width >= 0;
}

bool ReadPcxHeader(std::FILE* file, PictureHeader* header) {
  std::uint8_t h[68];
  if (!ReadAt(file, 0, h, sizeof h)) return false;
  // The reader keeps sizes in 16 bits; read them as it does.
  header->width = static_cast<std::int16_t>(LittleWord(h + 8) - LittleWord(h + 4) + 1);
  header->height = static_cast<std::int16_t>(LittleWord(h + 10) - LittleWord(h + 6) + 1);
  header->depth = h[3] * h[65];
  return header->width >= 0 && header->height >= 0;
}

bool ReadTgaHeader(std::FILE* file, PictureHeader* header) {
  std::uint8_t h[18];
  if (!ReadAt(file, 0, h, sizeof h)) return false;
  header->width = LittleWord(h + 12);
  header->height = LittleWord(h + 14);
  header->depth = 24;
  return true;
}

}  // namespace

bool ReadPictureHeader(std::FILE* file, std::int32_t typeCode, PictureHeader* header) {
  *header = PictureHeader{};
  header->typeCode = typeCode;
  bool read = false;
  switch (typeCode) {
    case kTypeIff: read = ReadIffHeader(file, header); break;
    case kTypeBmp: read = ReadBmpHeader(file, header); break;
    case kTypePcx: read = ReadPcxHeader(file, header); break;
    case kTypeTga: read = ReadTgaHeader(file, header); break;
    default: break;
  }
  std::fseek(file, 0, SEEK_SET);
  return read;
}
