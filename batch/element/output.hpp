// Batched reads into pixel vectors: how they are stored, and this layout's own rules.
#pragma once

#include "batch/nearest_border.hpp"
#include "batch/walks.hpp"

namespace uint16_rgba::BUILD {

// The element copy of the single clamp_edge read. No table holds it, but it bears a full name.
[[gnu::noinline, gnu::used]] static Float4 element_copy(
    const ImageDescriptor& image,
    Float4 c) __asm__("__read_2d_ff_unnormalized_linear_clamp_edge_uint16_rgba_" BUILD_NAME);

static Float4 element_copy(const ImageDescriptor& image, Float4 c) {
  return read_linear<shape_2d, Sampler{unnormalized, linear, clamp_edge}>(image, c);
}

struct ElementOutput {
  using Layout = Element;

  Float4* entries;

  void store_group(std::size_t group, Float16 value) const { store(entries + 4 * group, value); }
  void clear(std::size_t groups) const { std::memset(entries, 0, groups * sizeof(Float16)); }

  static Float16 repeated(Float4 colour) { return join(colour, colour, colour, colour); }

  // For zero steps and edge zones.
  template <Sampler sampler> static Float4 read_one(const ImageDescriptor& image, Float4 c) {
    if constexpr (sampler.address == clamp_edge) return element_copy(image, c);
    else return read_linear<shape_2d, sampler>(image, c);
  }

  // A NaN step passes the nearest row test.
  static bool step_matches(float step, float wanted) { return !(step < wanted || step > wanted); }

  static constexpr bool accumulates_row_x = false;

  // The nearest row copy takes every group whose own x are all inside. They ascend, so it is enough
  // to test back from the limit, and that ends at once unless the last sums round up.
  static std::size_t groups_to_copy(const ImageDescriptor& image, const Run& run, RowPlace place,
                                    std::size_t limit) {
    while (limit > 0 && !all(fresh_x(image, run, place.group + limit - 1) < image.extent[0]))
      --limit;
    return limit;
  }

  static constexpr bool fills_row_pair_tail = false;

  // Where a blended unit-step walk stops, given its inside groups [from, to). Leftwards under
  // clamp_edge, the last of an odd number counts as straddling when it reaches column 0.
  static std::size_t unit_blend_end(AddressMode address, const Track& x, Rows /*rows*/,
                                    std::size_t from, std::size_t to) {
    const bool odd = (to - from) % 2 == 1;
    return address == clamp_edge && x.step < 0 && odd && x.overhang(to - 1) == 0 ? to - 1 : to;
  }
};

} // namespace uint16_rgba::BUILD
