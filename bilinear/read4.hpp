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
    return blend_rows(layout, y, [&](Int4 row) {
      return to_float(layout.load_pixels(gather<path>(image, rows(image, row), x.lower)));
    });
  }
  // Where both blends make a NaN, that of x must win whichever way round the sums are compiled.
  if constexpr (path == Gather::masked)
    y.weight = select(abs(x.weight) < __builtin_inff(), y.weight, Float4{});
  const RowBlender<Layout, path> blend_row(image, layout, x);
  return blend_rows(layout, y, [&](Int4 row) { return blend_row(rows(image, row)); });
}

// Where every work-item blends a square of four pixels, one address finds them all.
template <class Layout>
Float16 gather_squares(const ImageDescriptor& image, Layout layout, const Taps& x, const Taps& y) {
  const Addresses top = gather<Gather::all_inside>(image, rows(image, y.lower), x.lower);
  const Offset pitch = std::uint32_t(image.row_pitch);
  const Addresses bottom{top[0] + pitch, top[1] + pitch, top[2] + pitch, top[3] + pitch};
  const Float16 weight = layout.spread(x.weight);
  // Not blend_pairs: a gather takes its difference on floats, which can decide the sign of a zero.
  const auto blend_row = [&](Addresses at) {
    const Pair<Int16> taps = layout.load_pairs(at);
    return lerp(to_float(taps.lower), to_float(taps.upper), weight);
  };
  return layout.finish(lerp(blend_row(top), blend_row(bottom), layout.spread(y.weight)));
}

// Whether both taps of each lane are those of lane 0 moved on by `distance`.
inline bool is_spaced(const Taps& taps, Int4 distance) {
  const Int4 start = taps.lower - distance, apart = taps.upper - taps.lower;
  return all((start == start[0]) & (apart == apart[0]));
}

// For taps that all lie inside: the shared-row path, or else `gathered`. A wrapped pair of columns
// passes neither stride test.
template <class Layout, class Gathered>
Float16 in_range_path(const ImageDescriptor& image, Layout layout, const Taps& x, const Taps& y,
                      Gathered gathered) {
  if (!is_spaced(y, Int4{})) return gathered();

  // Addressing each row by its own index takes the wrap step where it is due.
  const auto run = [&](Int4 row) { return pixel_at(image, offset_of(image, x.lower[0], row[0])); };
  const Int4 ramp = image.constants->lane_ramp;

  if (is_spaced(x, ramp)) {
    if (x.single()[0])
      return blend_rows(layout, y, [&](Int4 row) { return to_float(layout.load_run(run(row))); });
    const Float16 weight = layout.spread(x.weight);
    return blend_rows(layout, y, [&](Int4 row) {
      return SlidingKernel<Layout>(layout, run(row), pixel_size, weight)();
    });
  }
  if (is_spaced(x, ramp + ramp) && !x.single()[0]) {
    const Float16 weight = layout.spread(x.weight);
    return blend_rows(layout, y, [&](Int4 row) {
      return blend_pairs(layout, strided(run(row), 2 * pixel_size), weight);
    });
  }
  return gathered();
}

// The rest of the read, for taps that have been through the address mode.
template <AddressMode address, class Layout>
Float16 blend_taps(const ImageDescriptor& image, Layout layout, const Taps2d& taps) {
  if (address == clamp && any(taps.some_outside()))
    return gather_path<Gather::masked>(image, layout, taps.x, taps.y);
  return in_range_path(image, layout, taps.x, taps.y, [&] {
    return gather_path<Gather::all_inside>(image, layout, taps.x, taps.y);
  });
}

// Most groups lie clear of the edges and of pixel centres, and get the same taps in far fewer
// steps.
template <class Layout, Sampler sampler>
Float16 read4_linear(const ImageDescriptor& image, Float4 x, Float4 y) {
  const Layout layout(image);
  const Neighbours nx = neighbour_taps<sampler>(x, bounds_of(image, 0));
  const Neighbours ny = neighbour_taps<sampler>(y, bounds_of(image, 1));
  if (all(nx.found & ny.found)) [[likely]]
    return in_range_path(image, layout, nx.taps, ny.taps,
                         [&] { return gather_squares(image, layout, nx.taps, ny.taps); });
  return blend_taps<sampler.address>(image, layout, linear_taps<sampler>(image, x, y));
}

} // namespace uint16_rgba::BUILD
