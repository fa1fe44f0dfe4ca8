// SSE2 forms of the group functions of planar.h; the portable forms are in
// planar.cpp.
#include <cstring>

#include "resio/planar.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

// Word j of the result := the byte mask of the bits shifted up by j.
template <int J>
__m128i GatherMasks(__m128i bits, __m128i masks) {
  masks = _mm_insert_epi16(masks, _mm_movemask_epi8(bits), J);
  if constexpr (J == 7)
    return masks;
  else
    return GatherMasks<J + 1>(_mm_add_epi16(bits, bits), masks);
}

}  // namespace

void DecodeGroupValues(std::uint8_t* const* planes, int planeCount, std::size_t at, std::size_t rowEnd, int scale,
                       std::uint8_t* values) {
  // Plane i goes to row i + scale of the bit matrix, so that the values come
  // out already shifted up.
  __m128i rows[8];
  for (int i = 0; i < 8; ++i) {
    int plane = i - scale;
    rows[i] = plane >= 0 && plane < planeCount
                  ? _mm_cvtsi64_si128(static_cast<long long>(GroupWord(planes[plane], at, rowEnd)))
                  : _mm_setzero_si128();
  }
  // Bytes transposed: 64-bit lane h of pairs[p] holds byte 2p + h of rows 0
  // to 7, one row per byte.
  __m128i a0 = _mm_unpacklo_epi8(rows[0], rows[1]), a1 = _mm_unpacklo_epi8(rows[2], rows[3]);
  __m128i a2 = _mm_unpacklo_epi8(rows[4], rows[5]), a3 = _mm_unpacklo_epi8(rows[6], rows[7]);
  __m128i b0 = _mm_unpacklo_epi16(a0, a1), b1 = _mm_unpackhi_epi16(a0, a1);
  __m128i b2 = _mm_unpacklo_epi16(a2, a3), b3 = _mm_unpackhi_epi16(a2, a3);
  const __m128i pairs[4] = {_mm_unpacklo_epi32(b0, b2), _mm_unpackhi_epi32(b0, b2), _mm_unpacklo_epi32(b1, b3),
                            _mm_unpackhi_epi32(b1, b3)};
  // Bits: pixel j of a byte is bit 7 - j. Shifted up by j within each 16-bit
  // lane it is the top bit of its byte, and the byte mask gathers the top
  // bits: the pixel's value in the low byte, the next group's in the high.
  // The eight masks of a pair, as words, are then split into their low and
  // high bytes: the values of the pair's two groups in pixel order.
  const __m128i lowBytes = _mm_set1_epi16(0xFF);
  for (int p = 0; p < 4; ++p) {
    __m128i masks = GatherMasks<0>(pairs[p], _mm_setzero_si128());
    __m128i inOrder = _mm_packus_epi16(_mm_and_si128(masks, lowBytes), _mm_srli_epi16(masks, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(values + 16 * p), inOrder);
  }
}

void EncodeGroupValues(const std::uint8_t* values, int planeCount, std::uint8_t* const* planes, std::size_t at,
                       std::size_t rowEnd) {
  std::size_t bytes = GroupBytesLeft(at, rowEnd);
  for (std::size_t q = 0; 2 * q < bytes; ++q) {
    // Sixteen values, each eight reversed so that the byte mask puts the
    // first pixel in bit 7, as a plane byte holds it.
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 16 * q));
    v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B);
    v = _mm_or_si128(_mm_srli_epi16(v, 8), _mm_slli_epi16(v, 8));
    // The top plane's bit shifted to the top of each byte, then each lower.
    __m128i bits = _mm_sll_epi16(v, _mm_cvtsi32_si128(8 - planeCount));
    for (int i = planeCount - 1; i >= 0; --i) {
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(bits));
      std::uint8_t* to = planes[i] + at + 2 * q;
      to[0] = static_cast<std::uint8_t>(mask);
      if (2 * q + 1 < bytes) to[1] = static_cast<std::uint8_t>(mask >> 8);
      bits = _mm_add_epi16(bits, bits);
    }
  }
}

void InterleaveGroupColours(const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue,
                            std::uint32_t* colours) {
  const __m128i zero = _mm_setzero_si128();
  for (int q = 0; q < kGroupPixels; q += 16) {
    __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(red + q));
    __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(green + q));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blue + q));
    __m128i rgLow = _mm_unpacklo_epi8(r, g), rgHigh = _mm_unpackhi_epi8(r, g);
    __m128i bLow = _mm_unpacklo_epi8(b, zero), bHigh = _mm_unpackhi_epi8(b, zero);
    auto* out = reinterpret_cast<__m128i*>(colours + q);
    _mm_storeu_si128(out, _mm_unpacklo_epi16(rgLow, bLow));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(rgLow, bLow));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(rgHigh, bHigh));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(rgHigh, bHigh));
  }
}

#endif
