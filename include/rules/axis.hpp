// What a sampler makes of one coordinate. Each rule works lane by lane: the lanes are x, y and z of
// one work-item, or one axis of four work-items.
#pragma once

#include "simd/arithmetic.hpp"

namespace uint16_rgba::BUILD {

using enum CoordinateMode;
using enum FilterMode;
using enum AddressMode;

// The size of each lane's axis.
struct Bounds {
  Float4 extent;
  Int4 last;
};

inline Bounds bounds_of(const ImageDescriptor& image) { return {image.extent, image.last_index}; }

inline Bounds bounds_of(const ImageDescriptor& image, int axis) {
  return {splat(image.extent[axis]), splat(image.last_index[axis])};
}

// The repeat modes fold a normalized coordinate into [0, 1].
template <AddressMode address> Float4 fold(Float4 c) {
  if constexpr (address == clamp_repeat) {
    return fraction(c);
  } else if constexpr (address == clamp_mirrored_repeat) {
    const Float4 half = rint(c * 0.5F);
    return abs(c - (half + half));
  } else {
    return c;
  }
}

template <CoordinateMode mode> Float4 in_pixels(Float4 c, Float4 extent) {
  return mode == normalized ? extent * c : c;
}

// The coordinate in pixels; within [0, extent] under clamp_edge and both repeat modes. A sound fold
// is not changed by the limit, which keeps what the build cannot fold from forming a wild address.
template <Sampler sampler> Float4 sample_position(Float4 c, Float4 extent) {
  c = fold<sampler.address>(c);
  if constexpr (sampler.address != clamp_none && sampler.address != clamp)
    c = clamp_to(c, sampler.coordinates == normalized ? splat(1.0F) : extent);
  return in_pixels<sampler.coordinates>(c, extent);
}

// The nearest index rule. Under clamp the index is negative outside the image.
template <Sampler sampler> Int4 nearest_index(Float4 c, Bounds bounds) {
  const Float4 u = sample_position<sampler>(c, bounds.extent);
  const Int4 at_end = bounds.extent <= u;
  if constexpr (sampler.address == clamp_none) return truncate(min(u, bounds.extent - 1.0F));
  else if constexpr (sampler.address == clamp) return truncate(u) | (u < 0.0F) | at_end;
  else if constexpr (sampler.address == clamp_repeat) return truncate(u) & ~at_end;
  else return truncate(u) + at_end;
}

// The integer-coordinate rule, with the same mark for outside.
template <Sampler sampler> Int4 nearest_index(Int4 c, Bounds bounds) {
  if constexpr (sampler.address == clamp) return c | (c > bounds.last);
  else if constexpr (sampler.address == clamp_edge) return clamp_to(c, bounds.last);
  else return c;
}

// The two pixels that a linear read blends along an axis, and the weight of the upper one.
struct Taps {
  Int4 lower, upper;
  Float4 weight;

  [[nodiscard]] Int4 single() const { return lower == upper; }

  // Under clamp, where an index is negative outside the image.
  [[nodiscard]] Int4 some_outside() const { return lower | upper; }
  [[nodiscard]] Int4 both_outside() const { return lower & upper; }
};

// The taps around a position in pixels, before any address mode. NaN is never single.
inline Taps taps_around(Float4 u) {
  const Float4 t = u - 0.5F;
  const Float4 whole = floor(t);
  const Int4 lower = truncate(whole);
  return {lower, lower - (t != whole), t - whole};
}

// What the address mode makes of the taps. Beyond 2^23 pixels extent - 0.5 can round up to extent,
// so the lower tap needs a limit from above too.
template <AddressMode address> Taps address_taps(Taps taps, Int4 last) {
  const auto [lower, upper, weight] = taps;
  if constexpr (address == clamp_none) return taps;
  else if constexpr (address == clamp)
    return {lower | (lower > last), upper | (upper > last), weight};
  else if constexpr (address == clamp_repeat)
    return {min(lower + ((lower < 0) & (last + 1)), last), upper & ~(upper > last), weight};
  else return {clamp_to(lower, last), min(upper, last), weight};
}

// The linear addressing rule.
template <Sampler sampler> Taps linear_taps(Float4 c, Bounds bounds) {
  return address_taps<sampler.address>(taps_around(sample_position<sampler>(c, bounds.extent)),
                                       bounds.last);
}

// The usual case of that rule, found in fewer steps: two neighbouring pixels inside the image, with
// nothing for the address mode to limit. The taps hold only in the lanes of `found`.
struct Neighbours {
  Taps taps;
  Int4 found;
};

template <Sampler sampler> Neighbours neighbour_taps(Float4 c, Bounds bounds) {
  const Float4 t = in_pixels<sampler.coordinates>(fold<sampler.address>(c), bounds.extent) - 0.5F;
  const Int4 lower = truncate(t);
  const Float4 weight = t - to_float(lower); // not positive for a negative t
  Int4 found = weight > 0.0F;
  if constexpr (sampler.address != clamp_none) found &= t < to_float(bounds.last);
  return {{lower, lower + 1, weight}, found};
}

// The layer index rule, on lane 2 of a coordinate vector.
inline std::int32_t layer_index(const ImageDescriptor& image, Float4 c) {
  return round_in_mode(clamp_to(rint_unbounded(c, image.constants), image.extent - 1.0F))[2];
}

inline std::int32_t layer_index(const ImageDescriptor& image, Int4 c) {
  return clamp_to(c, image.last_index)[2];
}

} // namespace uint16_rgba::BUILD
