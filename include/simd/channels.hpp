// Between 16-bit channels in memory and 32-bit lanes. No address needs alignment.
#pragma once

#include "simd/arithmetic.hpp"

namespace uint16_rgba::BUILD {

inline constexpr std::ptrdiff_t pixel_size = 8;

// The lower and the upper tap of a linear read.
template <class T> struct Pair { T lower, upper; };

// Two stored pixels as four 32-bit words.
inline UInt4 load_two_pixels(const std::byte* first, const std::byte* second) {
  return UInt4(_mm_unpacklo_epi64(_mm_loadu_si64(first), _mm_loadu_si64(second)));
}

#ifdef __SSE4_1__

inline Int4 widen_pixel(const std::byte* at) {
  return Int4(_mm_cvtepu16_epi32(_mm_loadu_si64(at)));
}

inline Pair<Int4> widen_pair(const std::byte* at) {
  return {widen_pixel(at), widen_pixel(at + pixel_size)};
}

// Eight int32, each saturated to [0, 65535].
inline UShort8 pack_saturated(Int4 a, Int4 b, const WriteConstants& /*constants*/) {
  return UShort8(_mm_packus_epi32(__m128i(a), __m128i(b)));
}

// Each word is low + 65536 * high, a negative channel counting as 0. None may exceed 65535.
inline UInt4 join_channels(Int4 low, Int4 high) {
  return UInt4(
      shuffle<0, 4, 1, 5, 2, 6, 3, 7>(UShort8(_mm_packus_epi32(__m128i(low), __m128i(high)))));
}

#else

inline Int4 widen_pixel(const std::byte* at) {
  return Int4(_mm_unpacklo_epi16(_mm_loadu_si64(at), __m128i{}));
}

inline Pair<Int4> widen_pair(const std::byte* at) {
  const auto both = load<__m128i>(at);
  return {Int4(_mm_unpacklo_epi16(both, __m128i{})), Int4(_mm_unpackhi_epi16(both, __m128i{}))};
}

// The bias pack: only a signed pack exists, so the range is moved into its reach and back.
inline UShort8 pack_saturated(Int4 a, Int4 b, const WriteConstants& constants) {
  const auto biased = [&](Int4 v) { return __m128i(max(v, Int4{}) - constants.pack_bias); };
  return UShort8(_mm_packs_epi32(biased(a), biased(b))) + constants.pack_unbias;
}

inline UInt4 join_channels(Int4 low, Int4 high) {
  return UInt4(max(low, Int4{})) | UInt4(max(high, Int4{})) << 16;
}

#endif

} // namespace uint16_rgba::BUILD
