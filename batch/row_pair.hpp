// The fixed row-pair path: the rows and the y weight are the origin's, and lie inside the image;
// the x taps and the x weight are each work-item's own.
#pragma once

#include "batch/run.hpp"

namespace uint16_rgba::BUILD {

// True only when both taps of all four lanes are columns of the image, which the unmasked gather
// in blend_row_pair relies on.
inline bool lies_in_row(const ImageDescriptor& image, const Taps& x) {
  return !any((x.lower < 0) | (x.upper > image.last_index[0]));
}

template <class Output>
void blend_row_pair(const ImageDescriptor& image, Cursor& cursor, Output out, const Taps& origin) {
  using Layout = typename Output::Layout;
  const Layout layout(image);
  const Lines top = whole_row(offset_of(image, 0, origin.lower[1]));
  const Lines bottom = whole_row(offset_of(image, 0, origin.upper[1]));
  const Float16 weight = layout.spread(splat(origin.weight[1]));

  // The row choice is made once, outside the loop. Serving stops with the cursor on the first
  // group that has a tap outside, where the tail reads take over.
  const auto serve = [&](auto blend) {
    serve_while(
        cursor, out, [](Points at) { return taps_around(at.x); },
        [&](const Taps& x) { return lies_in_row(image, x); },
        [&](const Taps& x) {
          return layout.finish(blend(RowBlender<Layout, Gather::all_inside>(image, layout, x)));
        });
  };
  if (origin.single()[1]) serve([&](const auto& row) { return row(top); });
  else serve([&](const auto& row) { return lerp(row(top), row(bottom), weight); });
}

// Border groups, lead groups, the inside run, tail groups, border groups.
template <Sampler sampler, class Output>
[[gnu::noinline]] void fixed_row_pair(const ImageDescriptor& __restrict image, Run run, Output out,
                                      Taps origin) {
  constexpr bool bordered = sampler.address == clamp;
  const Float4 half_pixel = image.constants->half_pixel;
  Cursor cursor(image, run);

  const auto left = [&] { return cursor.points().x <= -half_pixel; };
  // With a width of 8, x = 8.5 is the first coordinate whose lower tap is column 8, so nothing of
  // the image is left to blend.
  const auto right = [&] { return cursor.points().x - half_pixel >= image.extent[0]; };
  const auto read_until = [&](auto done) {
    for (; cursor.more() && !done(); cursor.advance())
      read_group<sampler>(image, out, cursor.group, cursor.points());
  };

  // The sign of the step tells which edge the run comes from.
  for (; bordered && cursor.more() && all(run.step[0] >= 0 ? left() : right()); cursor.advance())
    out.store_group(cursor.group, Float16{});
  // If no group fits in the row, this serves the whole run and the later phases find nothing left.
  read_until([&] { return lies_in_row(image, taps_around(cursor.points().x)); });
  blend_row_pair(image, cursor, out, origin);
  // Unless the layout fills its tail, the condition stays false and the reads go on to the end,
  // leaving the fill empty.
  read_until([&] { return bordered && Output::fills_row_pair_tail && all(left() | right()); });
  fill(out, cursor.group, run.groups(), Float16{});
}

} // namespace uint16_rgba::BUILD
