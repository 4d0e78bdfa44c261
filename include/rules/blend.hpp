// The blend order: along x within a row, then along y, then along z.
#pragma once

#include "rules/axis.hpp"
#include "rules/gather.hpp"
#include "rules/layouts.hpp"

namespace uint16_rgba::BUILD {

// Three roundings, never fused.
template <class Vector> Vector lerp(Vector a, Vector b, Vector weight) {
  return a + weight * (b - a);
}

// Each addressed pixel blended with its right neighbour. Weights come spread.
template <class Layout> Float16 blend_pairs(Layout layout, Addresses at, Float16 weight) {
  const Pair<Int16> taps = layout.load_pairs(at);
  return to_float(taps.lower) + weight * layout.difference(taps);
}

// Blends group after group on consecutive columns, where each pixel is one work-item's upper tap
// and the next one's lower tap. It is converted once, and carried over from group to group.
template <class Layout> class SlidingKernel {
public:
  SlidingKernel(Layout chosen, const std::byte* at, std::ptrdiff_t /*bytes*/, Float16 spread_weight)
      : layout(chosen), next(at + pixel_size),
        carried(to_float(layout.load_pixels(strided(at, 0)))), weight(spread_weight) {}

  Float16 operator()() {
    const Float16 upper = to_float(layout.load_run(next));
    const Float16 lower = layout.slide(carried, upper);
    next += 4 * pixel_size;
    carried = upper;
    return lerp(lower, upper, weight);
  }

private:
  Layout layout;
  const std::byte* next;
  Float16 carried, weight;
};

// Gathers the two x taps of four work-items from any line, and blends them.
template <class Layout, Gather path> class RowBlender {
public:
  RowBlender(const ImageDescriptor& source, Layout chosen, const Taps& x)
      : image(source), layout(chosen), lower(x.lower), upper(x.upper),
        weight(layout.spread(x.weight)) {}

  Float16 operator()(const Lines& line) const {
    return lerp(to_float(layout.load_pixels(gather<path>(image, line, lower))),
                to_float(layout.load_pixels(gather<path>(image, line, upper))), weight);
  }

private:
  const ImageDescriptor& image;
  Layout layout;
  Int4 lower, upper;
  Float16 weight;
};

} // namespace uint16_rgba::BUILD
