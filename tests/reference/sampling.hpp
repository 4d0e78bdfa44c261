// What the reads must return, in plain scalar code that shares nothing with the module.
#pragma once

#include "tests/support/types.hpp"

namespace uint16_rgba::test {

// What a read promises for a coordinate, from most to least.
enum class Promise { exact_value, stays_inside, nothing };

// Works in the current rounding mode.
struct Reference {
  const ImageDescriptor& image;
  Sampler sampler;
  Build build;

  [[nodiscard]] Promise promise(float c, int axis) const;

  // The border colour when an index is outside.
  [[nodiscard]] Colour pixel(std::int64_t x, std::int64_t y, std::int64_t z = 0) const;

  [[nodiscard]] Colour read(Shape shape, Int4 c) const;
  [[nodiscard]] Colour read(Shape shape, Float4 c) const;
  [[nodiscard]] Colours read4(Layout layout, Shape shape, const Group& group) const;

  [[nodiscard]] float floor(float v) const;
  [[nodiscard]] float position(float c, int axis) const;
  [[nodiscard]] std::int64_t nearest_index(float c, int axis) const;
  [[nodiscard]] std::int64_t layer(Shape shape, float c) const;
};

} // namespace uint16_rgba::test
