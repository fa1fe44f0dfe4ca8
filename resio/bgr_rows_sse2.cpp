// SSE2 form of ConvertPixelFours.
#include "resio/bgr_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>

// Blue and red trade places, the fourth byte becomes 0.
std::size_t ConvertPixelFours(const std::uint8_t* from, std::uint8_t* to, std::size_t width) {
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
#endif
