// Nearest reads for one work-item, at float or integer coordinates.
#pragma once

#include "rules/addresses.hpp"
#include "rules/axis.hpp"

namespace uint16_rgba::BUILD {

// With clamp, a sign bit on one of the shape's own axes returns a zero Result before any pixel is
// addressed. The layer overwrites index[2] only after that test, so the test never sees it.
template <class Result, Shape shape, Sampler sampler, class Coordinates>
Result read_nearest(const ImageDescriptor& image, Coordinates c) {
  Int4 index = nearest_index<sampler>(c, bounds_of(image));
  if (sampler.address == clamp && (sign_bits(index) & shape.axis_bits())) return Result{};
  if constexpr (shape.layered) index[2] = layer_index(image, c);
  const Int4 pixel = widen_pixel(pixel_at(image, offset_of<shape>(image, index)));
  return __builtin_convertvector(pixel, Result);
}

} // namespace uint16_rgba::BUILD
