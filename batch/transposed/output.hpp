// Batched reads into channel planes: how they are stored, and this layout's own rules.
#pragma once

#include "batch/nearest_border.hpp"
#include "batch/walks.hpp"

namespace uint16_rgba::BUILD {

struct TransposedOutput {
  using Layout = Transposed;

  float* planes[4];

  void store_group(std::size_t group, Float16 value) const {
    store(planes[0] + 4 * group, quad<0>(value));
    store(planes[1] + 4 * group, quad<1>(value));
    store(planes[2] + 4 * group, quad<2>(value));
    store(planes[3] + 4 * group, quad<3>(value));
  }

  void clear(std::size_t groups) const {
    for (float* const plane : planes) std::memset(plane, 0, groups * sizeof(Float4));
  }

  static Float16 repeated(Float4 colour) {
    return join(splat(colour[0]), splat(colour[1]), splat(colour[2]), splat(colour[3]));
  }

  // For zero steps and edge zones.
  template <Sampler sampler> static Float4 read_one(const ImageDescriptor& image, Float4 c) {
    return read_linear<shape_2d, sampler>(image, c);
  }

  // A NaN step fails the nearest row test.
  static bool step_matches(float step, float wanted) { return step == wanted; }

  // The nearest row fast path adds 4 to x for each group, so x keeps the first group's rounding.
  static constexpr bool accumulates_row_x = true;

  // The nearest row copy is counted ahead: the full-group count. It can round up past the limit
  // when the image is wider than 2^23 pixels.
  static std::size_t groups_to_copy(const ImageDescriptor& image, const Run& /*run*/,
                                    RowPlace place, std::size_t limit) {
    return lesser(limit, std::size_t(truncate(((image.extent + 0.5F) - place.x) * 0.25F)[0]));
  }

  // After the fixed row pair's inside run, groups wholly beyond the border are filled, not read.
  static constexpr bool fills_row_pair_tail = true;

  // Where a blended unit-step walk stops, given its inside groups [from, to). The edge finish adds
  // a group that overhangs by one tap: always rightwards, leftwards only after an even number of
  // groups, and never above a border row.
  static std::size_t unit_blend_end(AddressMode /*address*/, const Track& x, Rows rows,
                                    std::size_t from, std::size_t to) {
    const bool in_step = x.step > 0 || (to - from) % 2 == 0;
    return in_step && rows != Rows::top_only && x.overhang(to) == 1 ? to + 1 : to;
  }
};

} // namespace uint16_rgba::BUILD
