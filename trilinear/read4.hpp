// Trilinear reads for four work-items: no shortcut and no fast path, so every blend always runs.
// One work-item is served by read_linear in bilinear/read.hpp, with one more axis.
#pragma once

#include "rules/blend.hpp"

namespace uint16_rgba::BUILD {

template <class Layout, Sampler sampler>
Float16 read4_linear(const ImageDescriptor& image, Float4 cx, Float4 cy, Float4 cz) {
  constexpr Gather path = sampler.address == clamp ? Gather::masked : Gather::all_inside;
  const Layout layout(image);
  const Taps x = linear_taps<sampler>(cx, bounds_of(image, 0));
  const Taps y = linear_taps<sampler>(cy, bounds_of(image, 1));
  const Taps z = linear_taps<sampler>(cz, bounds_of(image, 2));

  const RowBlender<Layout, path> blend_row(image, layout, x);
  const Lines top = rows(image, y.lower), bottom = rows(image, y.upper);
  const auto blend_slice = [&](Int4 index) {
    const Lines slice = slices(image, index);
    return lerp(blend_row(top + slice), blend_row(bottom + slice), layout.spread(y.weight));
  };
  return layout.finish(lerp(blend_slice(z.lower), blend_slice(z.upper), layout.spread(z.weight)));
}

} // namespace uint16_rgba::BUILD
