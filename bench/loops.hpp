// The benchmark's inner loops, compiled once for each build's instruction set.
#pragma once

#include "uint16_rgba/uint16_rgba.hpp"

namespace uint16_rgba::bench {

inline constexpr int run_length = 1024;

// The same points for one work-item at a time, and as planes.
struct alignas(64) Points {
  Float4 vectors[run_length];
  float x[run_length], y[run_length], z[run_length];
};

// Each turns `run_length` pixels into floats.
struct Loops {
  // The two yardsticks: a loop that only widens, and a plain scalar bilinear clamp_edge sampler.
  void (*widen)(const std::uint16_t* row, float* out);
  void (*sample_scalar)(const ImageDescriptor&, const Points&, float* out);

  void (*read)(Read<Float4, Float4>*, const ImageDescriptor&, const Points&, float* out);
  void (*read4_2d)(Read4_2d*, const ImageDescriptor&, const Points&, float* out);
  void (*read4_3d)(Read4_3d*, const ImageDescriptor&, const Points&, float* out);
  void (*read8)(Read8*, const ImageDescriptor&, const Points&, float* out);
};

extern const Loops sse3_loops, sse41_loops, avx10_loops;

} // namespace uint16_rgba::bench
