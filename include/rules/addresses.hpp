// From pixel indices to addresses, for one work-item and for four.
#pragma once

#include "simd/channels.hpp"

namespace uint16_rgba::BUILD {

struct Shape {
  int axes;     // how many of x, y and z go through the sampler
  bool layered; // lane 2 picks a layer

  [[nodiscard]] constexpr unsigned axis_bits() const { return (1U << axes) - 1; }
  [[nodiscard]] constexpr bool has_slices() const { return axes == 3 || layered; }
};

inline constexpr Shape shape_1d{1, false};
inline constexpr Shape shape_2d{2, false};
inline constexpr Shape shape_3d{3, false};
inline constexpr Shape shape_1d_arr{1, true};
inline constexpr Shape shape_2d_arr{2, true};

// A byte distance from `pixels`. It wraps, since offsets are formed for taps outside the image too.
using Offset = std::size_t;

inline Offset offset_of(const ImageDescriptor& image, std::ptrdiff_t x, std::ptrdiff_t y,
                        std::ptrdiff_t z = 0) {
  return Offset(x) * pixel_size + Offset(y) * Offset(image.row_pitch) +
         Offset(z) * Offset(image.slice_pitch);
}

template <Shape shape> Offset offset_of(const ImageDescriptor& image, Int4 index) {
  return offset_of(image, index[0], index[1], shape.has_slices() ? index[2] : 0);
}

inline std::byte* pixel_at(const ImageDescriptor& image, Offset offset) {
  return static_cast<std::byte*>(image.pixels) + std::ptrdiff_t(offset);
}

// A scalar for each of four work-items.
template <class Scalar> struct Four {
  Scalar lane[4];

  Scalar operator[](int i) const { return lane[i]; }
};

using Addresses = Four<const std::byte*>;

inline Addresses strided(const std::byte* at, std::ptrdiff_t stride) {
  return {at, at + stride, at + 2 * stride, at + 3 * stride};
}

} // namespace uint16_rgba::BUILD
