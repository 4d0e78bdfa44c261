// The plain values in which tests, the reference and the fuzzer talk to each other.
#pragma once

#include "host/host.hpp"

#include <array>
#include <vector>

namespace uint16_rgba::test {

using enum CoordinateMode;
using enum FilterMode;
using enum AddressMode;
using host::Build;

enum class Layout { element, transposed };
enum class Shape { image_1d, image_2d, image_3d, array_1d, array_2d };

inline constexpr std::array both_layouts{Layout::element, Layout::transposed};
inline constexpr std::array all_shapes{Shape::image_1d, Shape::image_2d, Shape::image_3d,
                                       Shape::array_1d, Shape::array_2d};

// One colour per work-item, whichever layout they came in.
using Colour = std::array<float, 4>;
using Colours = std::vector<Colour>;

// The x, y and z of four work-items.
using Group = std::array<Float4, 3>;

// The arguments of a batched read.
struct BatchedRun {
  Float4 origin, step;
  std::int32_t first;
  int count;
};

inline std::vector<Sampler> samplers_with(FilterMode filter) {
  std::vector<Sampler> samplers;
  for (const AddressMode address : {clamp_none, clamp, clamp_edge})
    for (const CoordinateMode mode : {unnormalized, normalized})
      samplers.push_back({mode, filter, address});
  samplers.push_back({normalized, filter, clamp_repeat});
  samplers.push_back({normalized, filter, clamp_mirrored_repeat});
  return samplers;
}

inline std::vector<Sampler> all_samplers() {
  std::vector<Sampler> samplers = samplers_with(nearest);
  for (const Sampler sampler : samplers_with(linear)) samplers.push_back(sampler);
  return samplers;
}

} // namespace uint16_rgba::test
