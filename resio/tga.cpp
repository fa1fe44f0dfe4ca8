// Uncompressed true-colour TGA files of 24 or 32 bits, converted at load time
// into red, green, blue, 0 pixels. The first stored row becomes the top row.
//
//   probe            type 2, no colour map, no identification field, 24 or 32 bits
//   header fields    the 18-byte header
//   pixels           stored blue, green, red[, x] to red, green, blue, 0
//   reader           header, rows
#include <cstring>

#include "exec/memory.h"
#include "resio/file_io.h"
#include "resio/large_pages.h"
#include "resio/picture_size.h"
#include "resio/readers.h"
#include "resio/tga_rows.h"

namespace {

// Header: 18 bytes, little-endian.
constexpr std::size_t kHeaderSize = 18;
constexpr int kIdLengthAt = 0;      // uint8: bytes of the identification field after the header
constexpr int kColourMapTypeAt = 1; // uint8: 0 none, 1 present
constexpr int kImageTypeAt = 2;     // uint8: 2 uncompressed true colour
constexpr int kWidthAt = 12;        // uint16
constexpr int kHeightAt = 14;       // uint16
constexpr int kPixelDepthAt = 16;   // uint8: bits per stored pixel

bool ReadableHeader(const std::uint8_t* h) {
  return h[kIdLengthAt] == 0 && h[kColourMapTypeAt] == 0 && h[kImageTypeAt] == 2 &&
         (h[kPixelDepthAt] == 24 || h[kPixelDepthAt] == 32);
}

}  // namespace

int ProbeTga(std::FILE* file) {
  std::uint8_t head[kPixelDepthAt + 1];
  return ReadFileStart(file, head, sizeof head) && ReadableHeader(head);
}

#if !defined(__SSE2__)
std::size_t ConvertPixelFours(const std::uint8_t*, std::uint8_t*, std::size_t) { return 0; }
#endif

namespace {

int ReadRgb(std::uint8_t* colour, const Picture* picture, int x, int y) {
  std::memcpy(colour,
              picture->RgbPixels + 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->Width) +
                                        static_cast<std::size_t>(x)),
              4);
  return 1;
}

// Stored blue, green, red to red, green, blue, 0, a word at a time: the
// word read is blue | green << 8 | red << 16 | x << 24, and swapping the
// bytes of it shifted up by 8 gives red | green << 8 | blue << 16.
std::uint32_t Reordered(std::uint32_t stored) { return __builtin_bswap32(stored << 8); }

template <int BytesPerPixel>
void ConvertRow(const std::uint8_t* from, std::uint8_t* to, std::size_t width) {
  if constexpr (BytesPerPixel == 4) {
    std::size_t done = ConvertPixelFours(from, to, width);
    from += 4 * done;
    to += 4 * done;
    width -= done;
  }
  // A 3-byte pixel's word reaches into the next pixel; the last one is
  // taken byte by byte so that nothing past the row is read.
  std::size_t whole = BytesPerPixel == 4 ? width : width - 1;
  for (std::size_t x = 0; x < whole; ++x, from += BytesPerPixel, to += 4) {
    std::uint32_t stored;
    std::memcpy(&stored, from, 4);
    std::uint32_t rgb = Reordered(stored);
    std::memcpy(to, &rgb, 4);
  }
  if (whole < width) {
    std::uint32_t rgb = from[2] | from[1] << 8 | from[0] << 16;
    std::memcpy(to, &rgb, 4);
  }
}

std::uint32_t PixelBytes(const Picture* picture) {
  return static_cast<std::uint32_t>(picture->Width) * static_cast<std::uint32_t>(picture->Height) * 4;
}

int ReadRows(std::FILE* file, Picture* picture, std::uint8_t* row, std::size_t rowBytes, int bytesPerPixel) {
  auto width = static_cast<std::size_t>(picture->Width);
  for (int y = 0; y < picture->Height; ++y) {
    if (!ReadItem(file, row, rowBytes)) return 0;
    std::uint8_t* to = picture->RgbPixels + 4 * width * static_cast<std::size_t>(y);
    if (bytesPerPixel == 3)
      ConvertRow<3>(row, to, width);
    else
      ConvertRow<4>(row, to, width);
  }
  return 1;
}

int ReadTgaInto(std::FILE* file, Picture* picture) {
  std::uint8_t h[kHeaderSize];
  if (!ReadItem(file, h, sizeof h) || !ReadableHeader(h)) return 0;
  std::uint16_t width = LittleWord(h + kWidthAt);
  std::uint16_t height = LittleWord(h + kHeightAt);
  std::uint64_t pixelBytes = std::uint64_t{width} * height * 4;
  if (!SizeFitsRecord(width, height, pixelBytes)) return 0;
  picture->Width = static_cast<std::int16_t>(width);
  picture->Height = static_cast<std::int16_t>(height);
  picture->Depth = 24;
  int bytesPerPixel = h[kPixelDepthAt] / 8;
  std::size_t rowBytes = std::size_t{width} * static_cast<std::size_t>(bytesPerPixel);

  // Data the file cannot hold fails now rather than after a large allocation.
  std::int64_t length = FileLength(file);
  if (width == 0 || length < 0 || kHeaderSize + rowBytes * height > static_cast<std::uint64_t>(length)) return 0;

  picture->RgbPixels = static_cast<std::uint8_t*>(MemAlloc(PixelBytes(picture), 0));
  if (picture->RgbPixels == nullptr) return 0;
  PreferLargePages(picture->RgbPixels, PixelBytes(picture));
  auto* row = static_cast<std::uint8_t*>(MemAlloc(static_cast<std::uint32_t>(rowBytes), 0));
  if (row == nullptr) return 0;
  int read = ReadRows(file, picture, row, rowBytes, bytesPerPixel);
  MemFree(row, static_cast<std::uint32_t>(rowBytes));
  if (read) picture->ReadPixel = ReadRgb;
  return read;
}

}  // namespace

int ReadTga(std::FILE* file, Picture* picture) {
  if (ReadTgaInto(file, picture)) return 1;
  if (picture->RgbPixels != nullptr) MemFree(picture->RgbPixels, PixelBytes(picture));
  picture->RgbPixels = nullptr;
  return 0;
}
