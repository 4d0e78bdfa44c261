// Vector types, masks and lane moves.
//
// Everything in the module lives in the namespace that BUILD names, so that the linker never hands
// one build another's code. For the same reason the module calls no standard-library template.
#pragma once

#include "uint16_rgba/uint16_rgba.hpp"

#include <cstring>
#include <immintrin.h>

namespace uint16_rgba::BUILD {

// Like Float16: two 256-bit operations with AVX, four 128-bit ones without.
using Int16 = std::int32_t __attribute__((vector_size(64)));

template <class T> T load(const void* from) {
  T value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

template <class T> void store(void* to, T value) { std::memcpy(to, &value, sizeof value); }

inline Float4 splat(float value) { return Float4{value, value, value, value}; }
inline Int4 splat(std::int32_t value) { return Int4{value, value, value, value}; }

// A mask is an Int4 of which only the sign bits count, unless it goes to `select`.
inline unsigned sign_bits(Int4 mask) { return unsigned(_mm_movemask_ps(Float4(mask))); }
inline bool any(Int4 mask) { return sign_bits(mask) != 0; }
inline bool all(Int4 mask) { return sign_bits(mask) == 0xF; }

template <class Vector> Vector select(Int4 mask, Vector if_set, Vector if_clear) {
  return Vector((mask & Int4(if_set)) | (~mask & Int4(if_clear)));
}

template <int... lanes, class Vector> auto shuffle(Vector a) {
  return __builtin_shufflevector(a, a, lanes...);
}

// The lanes of b are numbered on from those of a.
template <int... lanes, class Vector> auto shuffle(Vector a, Vector b) {
  return __builtin_shufflevector(a, b, lanes...);
}

template <class Vector> auto join(Vector a, Vector b, Vector c, Vector d) {
  return shuffle<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15>(
      shuffle<0, 1, 2, 3, 4, 5, 6, 7>(a, b), shuffle<0, 1, 2, 3, 4, 5, 6, 7>(c, d));
}

// The nth four lanes of a wide vector.
template <int n, class Vector> auto quad(Vector wide) {
  return shuffle<4 * n, 4 * n + 1, 4 * n + 2, 4 * n + 3>(wide);
}

// Moving a whole half to a scalar register and splitting it there beats extracting lane by lane.
inline std::int32_t scalar_lane(Int4 vector, int i) {
  return std::int32_t(__m128i(vector)[i / 2] >> (i % 2 * 32));
}

} // namespace uint16_rgba::BUILD
