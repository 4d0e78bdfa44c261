// The nearest reads under clamp: a run along one row with a step of 1 is filled and copied.
#pragma once

#include "batch/kernels.hpp"
#include "batch/plain.hpp"

namespace uint16_rgba::BUILD {

template <class Output> bool passes_row_test(const ImageDescriptor& image, const Run& run) {
  if (!Output::step_matches(run.step[1], 0)) return false;
  if (!Output::step_matches(run.step[0], image.constants->ones[0])) return false;
  const Float4 margin = fraction_margin(image, float(std::int32_t(run.count - 1)));
  return !(fraction(run.origin)[0] >= margin[0]); // NaN passes
}

// Only then are the lanes of a group one apart and ascending, as the row fast path assumes.
inline bool positions_are_exact(const Run& run) {
  return run.first >= -(1 << 24) && run.end_position() <= 1 << 24;
}

// Where the row fast path stands.
struct RowPlace {
  std::size_t group;
  Float4 x;
};

inline Float4 fresh_x(const ImageDescriptor& image, const Run& run, std::size_t group) {
  return run.points(run.positions(image, group)).x;
}

// Copies groups from `place` on, and returns how many. Whatever the layout makes of the rounded
// coordinates, the count of whole groups left in the row is the limit.
template <Sampler sampler, class Output>
std::size_t copy_row(const ImageDescriptor& image, const Run& run, Output out, RowPlace place) {
  const Int4 index = nearest_index<sampler>(Float4{place.x[0], run.origin[1]}, bounds_of(image));
  if (index[0] < 0) return 0;
  const auto room = std::size_t(truncate(image.extent)[0] - index[0]) / 4;
  const std::size_t limit = lesser(room, run.groups() - place.group);
  const std::size_t copied = Output::groups_to_copy(image, run, place, limit);
  if (copied > 0)
    run_kernel<StridedKernel<typename Output::Layout, 1, false>>(
        image, out,
        {place.group, place.group + copied, offset_of<shape_2d>(image, index), pixel_size,
         Rows::single, Float4{}});
  return copied;
}

// Border, at most one straddling group, the copy, at most one straddling group, border. A
// normalized step of 1 is a whole image wide and leaves nothing to copy.
template <Sampler sampler, class Output>
void row_fast_path(const ImageDescriptor& __restrict image, const Run& run, Output out) {
  constexpr bool copies = sampler.coordinates == unnormalized;
  RowPlace place{0, fresh_x(image, run, 0)};
  const auto more = [&] { return place.group < run.groups(); };
  const auto advance = [&](std::size_t groups) {
    place.group += groups;
    place.x = copies && Output::accumulates_row_x ? place.x + float(std::int32_t(groups)) * 4
                                                  : fresh_x(image, run, place.group);
  };
  const auto straddle = [&] {
    read_group<sampler>(image, out, place.group, {place.x, splat(run.origin[1])});
    advance(1);
  };

  for (; more() && !any(place.x >= 0.0F); advance(1)) out.store_group(place.group, Float16{});
  if (more() && !all(place.x >= 0.0F)) straddle();
  if constexpr (copies) advance(copy_row<sampler>(image, run, out, place));
  if (more() && any(nearest_index<sampler>(place.x, bounds_of(image, 0)) >= 0)) straddle();
  fill(out, place.group, run.groups(), Float16{});
}

template <Sampler sampler, class Output>
void read_nearest_border(const ImageDescriptor& image, const Run& run, Output out) {
  if (!passes_row_test<Output>(image, run) || !positions_are_exact(run))
    return plain_loop<sampler>(image, run, out);
  // Unscaled even when normalized: the path's own reads find such a row outside.
  const float y = run.origin[1];
  if (y >= 0 && y < image.extent[1]) row_fast_path<sampler>(image, run, out);
  else out.clear(run.groups());
}

} // namespace uint16_rgba::BUILD
