// The gather paths: each of four work-items fetches a pixel of its own.
// Under clamp, a negative index marks a lane as outside the image.
#pragma once

#include "rules/addresses.hpp"

namespace uint16_rgba::BUILD {

// One axis's term of four offsets, or a sum of such terms.
struct Offsets {
  Lanes<Offset> bytes;
  Int4 outside;
};

inline Offsets scaled(Int4 index, std::uint32_t pitch) {
  const auto lanes = spill<std::uint32_t>(index);
  const auto term = [&](int i) { return Offset(lanes[i]) * pitch; };
  return {{term(0), term(1), term(2), term(3)}, index};
}

// The gather offset rule: only the low 32 bits of a pitch count, unsigned.
inline Offsets columns(Int4 x) { return scaled(x, pixel_size); }
inline Offsets rows(const ImageDescriptor& image, Int4 y) {
  return scaled(y, std::uint32_t(image.row_pitch));
}
inline Offsets slices(const ImageDescriptor& image, Int4 z) {
  return scaled(z, std::uint32_t(image.slice_pitch));
}

// The same row for all four work-items.
inline Offsets whole_row(Offset start) { return {{start, start, start, start}, Int4{}}; }

inline Offsets operator+(const Offsets& a, const Offsets& b) {
  const auto sum = [&](int i) { return a.bytes[i] + b.bytes[i]; };
  return {{sum(0), sum(1), sum(2), sum(3)}, a.outside | b.outside};
}

enum class Gather : bool { all_inside, masked };

inline constexpr std::byte border_colour[pixel_size]{};

// The masked gather path points outside lanes at the border colour, so it needs no branch.
template <Gather path>
Addresses gather(const ImageDescriptor& image, const Offsets& line, const Offsets& column) {
  const unsigned outside = path == Gather::masked ? sign_bits(line.outside | column.outside) : 0;
  const auto address = [&](int i) -> const std::byte* {
    if (outside >> i & 1U) return border_colour;
    return pixel_at(image, line.bytes[i]) + column.bytes[i];
  };
  return {address(0), address(1), address(2), address(3)};
}

} // namespace uint16_rgba::BUILD
