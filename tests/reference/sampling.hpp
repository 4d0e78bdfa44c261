// What the reads must return, in plain scalar code that shares nothing with the module.
#pragma once

#include "tests/support/types.hpp"

namespace uint16_rgba::test {

// What a read promises for a coordinate, from most to least.
enum class Promise { exact_value, stays_inside, nothing };

// The two taps of one axis.
struct Axis {
  std::int64_t lower, upper;
  float weight;
};

// Rounding downward, equal taps differ by -0.0 as floats and by +0.0 as integers.
enum class Difference { of_floats, of_integers };

Colour lerp(const Colour& a, const Colour& b, float weight, Difference = Difference::of_floats);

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
  [[nodiscard]] Axis taps_around(float u) const;
  [[nodiscard]] Axis linear_axis(float c, int axis) const;
  [[nodiscard]] bool inside(std::int64_t index, int axis) const;
  [[nodiscard]] Colour read_linear(Shape shape, Float4 c) const;

  // Blends along the axes that it is told to, whatever their taps.
  [[nodiscard]] Colour bilinear(Axis x, Axis y, std::int64_t z, bool blend_x, bool blend_y,
                                Difference difference = Difference::of_floats) const;
};

} // namespace uint16_rgba::test
