// The gather paths: each of four work-items fetches a pixel of its own.
// Under clamp, a negative index marks a lane as outside the image.
#pragma once

#include "rules/addresses.hpp"

namespace uint16_rgba::BUILD {

// Where the row of each of four work-items starts.
struct Lines {
  Four<Offset> start;
  Int4 outside;
};

// The gather offset rule: only the low 32 bits of a pitch count, unsigned.
inline Lines lines(Int4 index, std::uint32_t pitch) {
  const auto start = [&](int i) { return Offset(std::uint32_t(scalar_lane(index, i))) * pitch; };
  return {{start(0), start(1), start(2), start(3)}, index};
}

inline Lines rows(const ImageDescriptor& image, Int4 y) { return lines(y, image.row_pitch); }
inline Lines slices(const ImageDescriptor& image, Int4 z) { return lines(z, image.slice_pitch); }

// The same row for all four work-items.
inline Lines whole_row(Offset start) { return {{start, start, start, start}, Int4{}}; }

// Rows within slices.
inline Lines operator+(const Lines& a, const Lines& b) {
  const auto sum = [&](int i) { return a.start[i] + b.start[i]; };
  return {{sum(0), sum(1), sum(2), sum(3)}, a.outside | b.outside};
}

enum class Gather : bool { all_inside, masked };

using StoredPixel = std::byte[pixel_size];

inline constexpr StoredPixel border_colour{};

// The masked gather path points outside lanes at the border colour, so it needs no branch.
template <Gather path>
Addresses gather(const ImageDescriptor& image, const Lines& line, Int4 column) {
  const unsigned outside = path == Gather::masked ? sign_bits(line.outside | column) : 0;
  const auto address = [&](int i) -> const std::byte* {
    if (outside >> i & 1U) return border_colour;
    return reinterpret_cast<const StoredPixel*>(
        pixel_at(image, line.start[i]))[scalar_lane(column, i)];
  };
  return {address(0), address(1), address(2), address(3)};
}

} // namespace uint16_rgba::BUILD
