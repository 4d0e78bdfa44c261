// Calls no inline function of the standard library: the linker might pick its AVX copy for all.
#include "bench/loops.hpp"

#include <cmath>
#include <cstring>
#include <new>

namespace uint16_rgba::bench {
namespace {

// __restrict promises that the row and the output do not overlap, so the loop can be vectorized
// without a check for it.
void widen(const std::uint16_t* __restrict row, float* __restrict out) {
  for (int i = 0; i < 4 * run_length; ++i) out[i] = row[i];
}

struct ScalarAxis {
  std::ptrdiff_t lower, upper;
  float weight;
};

// Finds the two taps under clamp_edge. For c = 0.3, t is -0.2 and the floor is -1, so both taps
// become 0 and the weight of 0.8 no longer matters. For c = 1023.8 on an axis of 1024, both become
// 1023.
ScalarAxis scalar_axis(float c, float extent, int last) {
  // A NaN fails the comparison and takes the extent, so the conversion to int below stays in
  // range.
  const float capped = c < extent ? c : extent;
  const float t = (capped > 0 ? capped : 0) - 0.5F;
  const float whole = floorf(t);
  const int lower = int(whole);
  return {lower < 0 ? 0 : lower, lower < last ? lower + 1 : last, t - whole};
}

// A call for each pixel, as a host would make.
[[gnu::noinline]] void sample_one(const ImageDescriptor& image, float cx, float cy, float* out) {
  const ScalarAxis x = scalar_axis(cx, image.extent[0], image.last_index[0]);
  const ScalarAxis y = scalar_axis(cy, image.extent[1], image.last_index[1]);
  const auto* pixels = static_cast<const std::uint16_t*>(image.pixels);
  // The pitch is in bytes, and halving it counts in 16-bit channels.
  const std::uint16_t* const top = pixels + y.lower * (image.row_pitch / 2);
  const std::uint16_t* const bottom = pixels + y.upper * (image.row_pitch / 2);
  const auto lerp = [](float a, float b, float w) { return a + w * (b - a); };
#pragma clang loop vectorize(disable)
  // Kept from vectorizing across the channels, so that the yardstick stays scalar.
  for (int c = 0; c < 4; ++c)
    out[c] = lerp(lerp(top[4 * x.lower + c], top[4 * x.upper + c], x.weight),
                  lerp(bottom[4 * x.lower + c], bottom[4 * x.upper + c], x.weight), y.weight);
}

void sample_scalar(const ImageDescriptor& image, const Points& points, float* out) {
  for (std::size_t k = 0; k < run_length; ++k)
    sample_one(image, points.x[k], points.y[k], out + 4 * k);
}

template <class Vector> Vector load(const float* from) {
  Vector vector;
  // Copying the bytes needs no alignment and breaks no aliasing rule, as a cast of the pointer
  // could.
  std::memcpy(&vector, from, sizeof vector);
  return vector;
}

// Stores what `read(k)` gives for the work-items from k on.
template <class Call> void for_each_call(void* out, Call read) {
  using Result = decltype(read(0));
  // A pixel takes 16 bytes, so a Float4 result moves k on by one and a Float16 by four. The result
  // is constructed straight in `out`, which must be aligned for it.
  for (std::size_t k = 0; k < run_length; k += sizeof(Result) / 16)
    new (static_cast<Float4*>(out) + k) Result(read(k));
}

} // namespace

// The initializers go by position, so they must stay in the order of the members of Loops. The
// lambdas capture nothing and convert to plain function pointers, which lets constinit rule out
// any work at startup.
constinit const Loops LOOPS{
    widen,
    sample_scalar,
    [](Read<Float4, Float4>* read, const ImageDescriptor& image, const Points& p, float* out) {
      for_each_call(out, [&](std::size_t k) { return read(&image, p.vectors[k]); });
    },
    [](Read4_2d* read, const ImageDescriptor& image, const Points& p, float* out) {
      // Here k moves on by four, so each call gets the next four entries of every plane.
      for_each_call(out, [&](std::size_t k) {
        return read(&image, load<Float4>(p.x + k), load<Float4>(p.y + k));
      });
    },
    [](Read4_3d* read, const ImageDescriptor& image, const Points& p, float* out) {
      for_each_call(out, [&](std::size_t k) {
        return read(&image, load<Float4>(p.x + k), load<Float4>(p.y + k), load<Float4>(p.z + k));
      });
    },
    [](Read8* read, const ImageDescriptor& image, const Points& p, float* out) {
      for_each_call(out, [&](std::size_t k) {
        return read(&image, load<Float8>(p.x + k), load<Float8>(p.y + k));
      });
    }};

} // namespace uint16_rgba::bench
