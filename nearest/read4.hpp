// Nearest reads for four work-items.
#pragma once

#include "rules/axis.hpp"
#include "rules/gather.hpp"
#include "rules/layouts.hpp"

namespace uint16_rgba::BUILD {

template <class Layout, Sampler sampler>
Float16 read4_nearest(const ImageDescriptor& image, Float4 x, Float4 y) {
  const Layout layout(image);
  const Int4 column = nearest_index<sampler>(x, bounds_of(image, 0));
  const Int4 row = nearest_index<sampler>(y, bounds_of(image, 1));
  const auto result = [&](Int16 pixels) { return layout.finish(to_float(pixels)); };

  // The OR merges the outside marks of column and row lane by lane, so one outside work-item sends
  // all four through the masked gather.
  if (sampler.address == clamp && any(column | row))
    return result(layout.load_pixels(gather<Gather::masked>(image, rows(image, row), column)));
  // Columns 5, 6, 7, 8 in one row become 5, 5, 5, 5 after the subtraction, so one load from the
  // first pixel's address replaces the gather. Columns 8, 7, 6, 5 or a repeated column fail the
  // test.
  if (all((row == row[0]) & (column - Int4{0, 1, 2, 3} == column[0])))
    return result(layout.load_run(pixel_at(image, offset_of(image, column[0], row[0]))));
  return result(layout.load_pixels(gather<Gather::all_inside>(image, rows(image, row), column)));
}

template <class Layout, Sampler sampler>
Float16 read4_nearest(const ImageDescriptor& image, Float4 x, Float4 y, Float4 z) {
  const Layout layout(image);
  const Int4 column = nearest_index<sampler>(x, bounds_of(image, 0));
  const Lines line = rows(image, nearest_index<sampler>(y, bounds_of(image, 1))) +
                     slices(image, nearest_index<sampler>(z, bounds_of(image, 2)));
  // The row and slice marks arrive together in line.outside. There is no shortcut for runs here:
  // every 3D read gathers.
  const bool masked = sampler.address == clamp && any(column | line.outside);
  const Addresses at = masked ? gather<Gather::masked>(image, line, column)
                              : gather<Gather::all_inside>(image, line, column);
  return layout.finish(to_float(layout.load_pixels(at)));
}

} // namespace uint16_rgba::BUILD
