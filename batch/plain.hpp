// The plain loop: the four-work-item read, inlined, group after group. It is also the general loop
// of the nearest reads under clamp.
#pragma once

#include "batch/run.hpp"

namespace uint16_rgba::BUILD {

// Under clamp_none the caller vouches only for its own work-items. A spare lane that would leave
// the image on this axis takes the coordinate of lane 0 instead.
template <Sampler sampler> Float4 keep_inside(Float4 c, Bounds bounds, Int4 spare) {
  constexpr Sampler bordered{sampler.coordinates, linear, clamp};
  const Int4 outside = sampler.filter == nearest ? nearest_index<sampler>(c, bounds)
                                                 : linear_taps<bordered>(c, bounds).some_outside();
  return select(spare & (outside < 0), splat(c[0]), c);
}

template <Sampler sampler, class Output>
[[gnu::noinline]] void plain_loop(const ImageDescriptor& __restrict image, Run run, Output out) {
  const auto real_lanes = std::int32_t(run.count % 4);
  const bool guard_last = sampler.address == clamp_none && real_lanes != 0;
  Cursor cursor(image, run);
  if (guard_last) --cursor.end;
  using Layout = typename Output::Layout;
  if constexpr (sampler.filter == nearest) {
    for (; cursor.more(); cursor.advance()) {
      const Points at = cursor.points();
      out.store_group(cursor.group, read4<Layout, sampler>(image, at.x, at.y));
    }
  } else {
    const Layout layout(image);
    serve_while(
        cursor, out, [&](Points at) { return linear_taps<sampler>(image, at.x, at.y); },
        [](const Taps2d&) { return true; },
        [&](const Taps2d& taps) { return blend_taps<sampler.address>(image, layout, taps); });
  }
  if (guard_last) {
    const Points at = cursor.points();
    const Int4 spare = image.constants->lane_ramp >= real_lanes;
    read_group<sampler>(image, out, cursor.group,
                        {keep_inside<sampler>(at.x, bounds_of(image, 0), spare),
                         keep_inside<sampler>(at.y, bounds_of(image, 1), spare)});
  }
}

} // namespace uint16_rgba::BUILD
