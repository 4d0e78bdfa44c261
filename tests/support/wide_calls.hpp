// Calls of the entry points that take or return wide vectors. They are compiled once with AVX and
// once without, so that one test program can call every build.
#pragma once

#include "uint16_rgba/uint16_rgba.hpp"

namespace uint16_rgba::test {

struct WideCalls {
  void (*read4_2d)(Read4_2d*, const ImageDescriptor*, const Float4* xy, void* result);
  void (*read4_3d)(Read4_3d*, const ImageDescriptor*, const Float4* xyz, void* result);
  void (*read8)(Read8*, const ImageDescriptor*, const Float4* xxyy, void* result);
  void (*write8)(Write8*, const ImageDescriptor*, const float* vectors, Int4 coordinates);
};

extern const WideCalls sse3_calls, avx10_calls;

} // namespace uint16_rgba::test
