// The two orders of four work-items' channels.
//
// A layout loads pixels into a working order that is cheap to reach. Blends run in that order, with
// weights spread to match, and `finish` makes the caller's order once, at the end.
#pragma once

#include "rules/addresses.hpp"

namespace uint16_rgba::BUILD {

// Pixel vector after pixel vector, both while working and for the caller.
struct Element {
  explicit Element(const ImageDescriptor& /*image*/) {}

  static Int16 load_pixels(Addresses at) {
    return join(widen_pixel(at[0]), widen_pixel(at[1]), widen_pixel(at[2]), widen_pixel(at[3]));
  }

  // The unit-stride load: four neighbouring pixels.
  static Int16 load_run(const std::byte* at) {
    const Pair<Int4> left = widen_pair(at);
    const Pair<Int4> right = widen_pair(at + 2 * pixel_size);
    return join(left.lower, left.upper, right.lower, right.upper);
  }

  // Each addressed pixel and its right neighbour.
  static Pair<Int16> load_pairs(Addresses at) {
    const Pair<Int4> pair[4] = {widen_pair(at[0]), widen_pair(at[1]), widen_pair(at[2]),
                                widen_pair(at[3])};
    return {join(pair[0].lower, pair[1].lower, pair[2].lower, pair[3].lower),
            join(pair[0].upper, pair[1].upper, pair[2].upper, pair[3].upper)};
  }

  // Taken on integers, so equal taps give +0.0 even when the caller rounds downward.
  static Float16 difference(Pair<Int16> taps) { return to_float(taps.upper - taps.lower); }

  static Float16 spread(Float4 weights) {
    return shuffle<0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3>(weights);
  }

  // The last work-item of one group, then the first three of the next.
  static Float16 slide(Float16 group, Float16 next) {
    return shuffle<12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27>(group, next);
  }

  static Float16 finish(Float16 working) { return working; }

  // A finished group with its work-items from last to first.
  static Float16 reverse(Float16 group) {
    return shuffle<12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3>(group);
  }
};

// Channel planes for the caller. The working order is the plane split short of its last shuffle:
// R0 B0 R1 B1, G0 A0 G1 A1, R2 B2 R3 B3, G2 A2 G3 A3.
class Transposed {
public:
  explicit Transposed(const ImageDescriptor& image)
      : half_split_mask(image.constants->half_split_mask) {}

  [[nodiscard]] Int16 load_pixels(Addresses at) const {
    return split(load_two_pixels(at[0], at[1]), load_two_pixels(at[2], at[3]));
  }

  [[nodiscard]] Int16 load_run(const std::byte* at) const {
    return split(load<UInt4>(at), load<UInt4>(at + 2 * pixel_size));
  }

  [[nodiscard]] Pair<Int16> load_pairs(Addresses at) const {
    const UInt4 pair[4] = {load<UInt4>(at[0]), load<UInt4>(at[1]), load<UInt4>(at[2]),
                           load<UInt4>(at[3])};
    return {split(shuffle<0, 1, 4, 5>(pair[0], pair[1]), shuffle<0, 1, 4, 5>(pair[2], pair[3])),
            split(shuffle<2, 3, 6, 7>(pair[0], pair[1]), shuffle<2, 3, 6, 7>(pair[2], pair[3]))};
  }

  static Float16 difference(Pair<Int16> taps) {
    return to_float(taps.upper) - to_float(taps.lower);
  }

  static Float16 spread(Float4 weights) {
    return shuffle<0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3>(weights);
  }

  static Float16 slide(Float16 group, Float16 next) {
    return shuffle<10, 11, 16, 17, 14, 15, 20, 21, 18, 19, 24, 25, 22, 23, 28, 29>(group, next);
  }

  static Float16 finish(Float16 working) {
    return shuffle<0, 2, 8, 10, 4, 6, 12, 14, 1, 3, 9, 11, 5, 7, 13, 15>(working);
  }

  static Float16 reverse(Float16 group) {
    return shuffle<3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12>(group);
  }

private:
  [[nodiscard]] Int16 split(UInt4 pixels01, UInt4 pixels23) const {
    return Int16(join(pixels01 & ~half_split_mask, pixels01 >> 16, //
                      pixels23 & ~half_split_mask, pixels23 >> 16));
  }

  UInt4 half_split_mask;
};

} // namespace uint16_rgba::BUILD
