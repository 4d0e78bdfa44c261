// Bilinear reads for four work-items. The equal-tap shortcut applies only to an axis that is single
// in all four lanes.
#pragma once

#include "rules/blend.hpp"

namespace uint16_rgba::BUILD {

struct Taps2d {
  Taps x, y;

  // Under clamp: per work-item.
  [[nodiscard]] Int4 some_outside() const { return x.some_outside() | y.some_outside(); }
  [[nodiscard]] Int4 wholly_outside() const { return x.both_outside() | y.both_outside(); }
};

template <Sampler sampler> Taps2d linear_taps(const ImageDescriptor& image, Float4 x, Float4 y) {
  return {linear_taps<sampler>(x, bounds_of(image, 0)),
          linear_taps<sampler>(y, bounds_of(image, 1))};
}

// `row` gives the work-items' values on the rows that it is handed.
template <class Layout, class Row> Float16 blend_rows(Layout layout, const Taps& y, Row row) {
  const Float16 top = row(y.lower);
  if (all(y.single())) return layout.finish(top);
  return layout.finish(lerp(top, row(y.upper), layout.spread(y.weight)));
}

template <Gather path, class Layout>
Float16 gather_path(const ImageDescriptor& image, Layout layout, const Taps& x, Taps y) {
  if (all(x.single())) {
    const Offsets column = columns(x.lower);
    return blend_rows(layout, y, [&](Int4 row) {
      return to_float(layout.load_pixels(gather<path>(image, rows(image, row), column)));
    });
  }
  // Where both blends make a NaN, that of x must win whichever way round the sums are compiled.
  if constexpr (path == Gather::masked)
    y.weight = select(abs(x.weight) < __builtin_inff(), y.weight, Float4{});
  const RowBlender<Layout, path> blend_row(image, layout, x);
  return blend_rows(layout, y, [&](Int4 row) { return blend_row(rows(image, row)); });
}

inline Int4 equals_first_lane(Int4 v) { return v == v[0]; }

// For taps that all lie inside. A wrapped pair of columns passes neither stride test.
template <class Layout>
Float16 in_range_path(const ImageDescriptor& image, Layout layout, const Taps& x, const Taps& y) {
  if (!all(equals_first_lane(y.lower) & equals_first_lane(y.upper)))
    return gather_path<Gather::all_inside>(image, layout, x, y);

  // The shared-row path. Addressing each row by its own index takes the wrap step where it is due.
  const auto run = [&](Int4 row) { return pixel_at(image, offset_of(image, x.lower[0], row[0])); };
  const Int4 ramp = image.constants->lane_ramp;
  const Float16 weight = layout.spread(x.weight);

  if (all(equals_first_lane(x.lower - ramp) & equals_first_lane(x.upper - ramp))) {
    if (all(x.single()))
      return blend_rows(layout, y, [&](Int4 row) { return to_float(layout.load_run(run(row))); });
    return blend_rows(layout, y, [&](Int4 row) {
      return lerp(to_float(layout.load_run(run(row))),
                  to_float(layout.load_run(run(row) + pixel_size)), weight);
    });
  }
  if (all(equals_first_lane(x.lower - ramp - ramp) & (x.upper == x.lower + 1)))
    return blend_rows(layout, y, [&](Int4 row) {
      return blend_pairs(layout, strided(run(row), 2 * pixel_size), weight);
    });
  return gather_path<Gather::all_inside>(image, layout, x, y);
}

template <class Layout, Sampler sampler>
Float16 read4_linear(const ImageDescriptor& image, Float4 x, Float4 y) {
  const Layout layout(image);
  const Taps2d taps = linear_taps<sampler>(image, x, y);
  if (sampler.address == clamp && any(taps.some_outside()))
    return gather_path<Gather::masked>(image, layout, taps.x, taps.y);
  return in_range_path(image, layout, taps.x, taps.y);
}

} // namespace uint16_rgba::BUILD
