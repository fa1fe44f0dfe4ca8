// Uncompressed true-colour TGA files of 24 or 32 bits, converted at load time
// into red, green, blue, 0 pixels. The first stored row becomes the top row.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "exec/memory.h"
#include "resio/file_io.h"
#include "resio/global_block.h"
#include "resio/large_pages.h"
#include "resio/readers.h"

namespace {

constexpr std::size_t kHeaderSize = 18;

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

#if defined(__SSE2__)
// Four 4-byte pixels at a time: blue and red trade places, the fourth byte
// becomes 0. Returns the pixels converted.
std::size_t ConvertFours(const std::uint8_t* from, std::uint8_t* to, std::size_t width) {
  const __m128i green = _mm_set1_epi32(0x0000FF00), low = _mm_set1_epi32(0x000000FF);
  std::size_t x = 0;
  for (; x + 4 <= width; x += 4) {
    __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x));
    __m128i red = _mm_and_si128(_mm_srli_epi32(stored, 16), low);
    __m128i blue = _mm_slli_epi32(_mm_and_si128(stored, low), 16);
    __m128i rgb = _mm_or_si128(_mm_or_si128(red, blue), _mm_and_si128(stored, green));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * x), rgb);
  }
  return x;
}
#else
std::size_t ConvertFours(const std::uint8_t*, std::uint8_t*, std::size_t) { return 0; }
#endif

template <int BytesPerPixel>
void ConvertRow(const std::uint8_t* from, std::uint8_t* to, std::size_t width) {
  if constexpr (BytesPerPixel == 4) {
    std::size_t done = ConvertFours(from, to, width);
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
  if (!ReadItem(file, h, sizeof h)) return 0;
  if (h[0] != 0 || h[1] != 0 || h[2] != 2 || (h[16] != 24 && h[16] != 32)) return 0;
  std::uint16_t width = LittleWord(h + 12);
  std::uint16_t height = LittleWord(h + 14);
  if (width > INT16_MAX || height > INT16_MAX) return 0;
  picture->Width = static_cast<std::int16_t>(width);
  picture->Height = static_cast<std::int16_t>(height);
  picture->Depth = 24;
  int bytesPerPixel = h[16] / 8;
  std::size_t rowBytes = std::size_t{width} * static_cast<std::size_t>(bytesPerPixel);

  // Data the file cannot hold fails now rather than after a large allocation.
  std::uint64_t pixelBytes = std::uint64_t{width} * height * 4;
  std::int64_t length = FileLength(file);
  if (width == 0 || pixelBytes > kLargestPictureBlock || length < 0 ||
      kHeaderSize + rowBytes * height > static_cast<std::uint64_t>(length))
    return 0;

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
