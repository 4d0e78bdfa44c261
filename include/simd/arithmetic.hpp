// Conversions, rounding, minimum and maximum.
#pragma once

#include "simd/vectors.hpp"

namespace uint16_rgba::BUILD {

// Both conversions give INT32_MIN for NaN and for whatever int32 cannot hold.
inline Int4 truncate(Float4 v) { return Int4(_mm_cvttps_epi32(v)); }
inline Int4 round_in_mode(Float4 v) { return Int4(_mm_cvtps_epi32(v)); }

inline Float4 to_float(Int4 v) { return __builtin_convertvector(v, Float4); }
inline Float16 to_float(Int16 v) { return __builtin_convertvector(v, Float16); }

inline Float4 abs(Float4 v) { return Float4(Int4(v) & 0x7FFFFFFF); }

// The second operand wins when either is NaN, so the order of the operands matters.
inline Float4 min(Float4 a, Float4 b) { return _mm_min_ps(a, b); }
inline Float4 max(Float4 a, Float4 b) { return _mm_max_ps(a, b); }

#ifdef __SSE4_1__

inline Int4 min(Int4 a, Int4 b) { return Int4(_mm_min_epi32(__m128i(a), __m128i(b))); }
inline Int4 max(Int4 a, Int4 b) { return Int4(_mm_max_epi32(__m128i(a), __m128i(b))); }

inline Float4 floor(Float4 v) { return _mm_round_ps(v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }

inline Float4 rint(Float4 v) {
  return _mm_round_ps(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
}

inline Float4 rint_unbounded(Float4 v, const ReadConstants* /*constants*/) { return rint(v); }

#else

inline Int4 min(Int4 a, Int4 b) { return select(b > a, a, b); }
inline Int4 max(Int4 a, Int4 b) { return select(a > b, a, b); }

// Exact from -2^31 to below 2^31. Elsewhere, NaN included, the result is about 2^31 in magnitude.
inline Float4 floor(Float4 v) {
  const Int4 whole = truncate(v);
  return to_float(whole + (v < to_float(whole)));
}

// The same range, and ties go to even only in the default rounding mode.
inline Float4 rint(Float4 v) { return to_float(round_in_mode(v)); }

// Magnitudes from rint_limit on are whole already.
inline Float4 rint_unbounded(Float4 v, const ReadConstants* constants) {
  return select(abs(v) < constants->rint_limit, rint(v), v);
}

#endif

inline Float4 fraction(Float4 v) { return v - floor(v); }

// To [0, limit]; NaN gives the limit.
template <class Vector> Vector clamp_to(Vector v, Vector limit) {
  return max(min(v, limit), Vector{});
}

} // namespace uint16_rgba::BUILD
