// Linear reads for one work-item, over one, two or three axes.
#pragma once

#include "rules/blend.hpp"

namespace uint16_rgba::BUILD {

// The taps of one work-item. Each mask has a bit per axis.
struct Cell {
  const ImageDescriptor& image;
  Float4 weight;
  Offset step[3]; // from the lower tap to the upper one
  unsigned single, lower_outside, upper_outside;

  // Blends the first `axes` axes around the lower taps at `corner`. A single axis is not blended
  // and its upper taps are not loaded; a tap, row or slice outside is the border colour.
  template <int axes, Gather path> [[nodiscard]] Float4 blend(Offset corner) const {
    if constexpr (axes == 0) {
      return to_float(widen_pixel(pixel_at(image, corner)));
    } else {
      constexpr int axis = axes - 1;
      const auto side = [&](unsigned outside, Offset at) {
        return path == Gather::masked && (outside >> axis & 1U) ? Float4{} : blend<axis, path>(at);
      };
      if (single >> axis & 1U) return side(lower_outside, corner);
      if (axis == 0 && path == Gather::all_inside && step[0] == pixel_size) {
        const Pair<Int4> taps = widen_pair(pixel_at(image, corner));
        return lerp(to_float(taps.lower), to_float(taps.upper), splat(weight[0]));
      }
      return lerp(side(lower_outside, corner), side(upper_outside, corner + step[axis]),
                  splat(weight[axis]));
    }
  }
};

template <Shape shape, Sampler sampler> Float4 read_linear(const ImageDescriptor& image, Float4 c) {
  const Taps taps = linear_taps<sampler>(c, bounds_of(image));
  Int4 index = taps.lower;
  if constexpr (shape.layered) index[2] = layer_index(image, c);
  if constexpr (shape.layered && shape.axes == 1) index[1] = 0;
  const Offset corner = offset_of<shape>(image, index);

  // Only a wrapped pair is not one pixel apart: it takes the wrap step.
  const Int4 apart = sampler.address == clamp_repeat ? taps.upper - taps.lower : splat(1);
  const Cell cell{image,
                  taps.weight,
                  {offset_of(image, apart[0], 0), offset_of(image, 0, apart[1]),
                   offset_of(image, 0, 0, apart[2])},
                  sign_bits(taps.single()),
                  sign_bits(taps.lower),
                  sign_bits(taps.upper)};

  if (sampler.address == clamp && (sign_bits(taps.some_outside()) & shape.axis_bits())) {
    // A 1D read wholly outside blends nothing, so that even NaN gives the border colour.
    if (shape.axes == 1 && (sign_bits(taps.both_outside()) & 1U)) return Float4{};
    return cell.blend<shape.axes, Gather::masked>(corner);
  }
  return cell.blend<shape.axes, Gather::all_inside>(corner);
}

} // namespace uint16_rgba::BUILD
