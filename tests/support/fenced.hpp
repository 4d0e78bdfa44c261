// Memory that lies against unmapped pages, so that one byte too far is a fault.
#pragma once

#include "host/host.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace uint16_rgba::test {

enum class Fence { before, after, before_each_row, after_each_row };

inline constexpr std::array all_fences{Fence::before, Fence::after, Fence::before_each_row,
                                       Fence::after_each_row};

// Equal stretches of pages with an unmapped page on both sides of each. They start out as noise
// that is rich in 0 and 65535; a very long stretch is zero but for its two ends.
class FencedPages {
public:
  explicit FencedPages(std::size_t least_bytes, std::size_t count = 1);

  [[nodiscard]] std::span<std::byte> stretch(std::size_t i = 0) const;
  [[nodiscard]] std::size_t stride() const;
  [[nodiscard]] std::vector<std::byte> contents() const;

private:
  std::size_t length, stretches;
  std::shared_ptr<std::byte> mapping;
};

// With one fence, pitches are odd and most pixels unaligned.
struct FencedImage {
  FencedImage(host::Size image_size, Fence fence);

  host::Size size;
  FencedPages pages;
  ImageDescriptor descriptor;
};

} // namespace uint16_rgba::test
