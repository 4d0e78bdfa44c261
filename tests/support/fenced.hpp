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

// Stretches of pages in one reserved mapping, with unmapped pages on both sides of each. They
// start out as noise that is rich in 0 and 65535; a very long stretch is zero but for its two ends.
class FencedPages {
public:
  // Each stretch one page after the last.
  explicit FencedPages(std::size_t least_bytes, std::size_t count = 1);

  // Stretches that start so many bytes after the lowest: whole pages, and far enough apart for a
  // page between them. Only their own pages cost memory, however far apart they lie.
  FencedPages(std::size_t least_bytes, std::vector<std::size_t> starts);

  [[nodiscard]] std::span<std::byte> stretch(std::size_t i = 0) const;
  // From a stretch to the next, where each follows the last.
  [[nodiscard]] std::size_t stride() const;
  [[nodiscard]] std::vector<std::byte> contents() const;

private:
  std::size_t length;
  std::vector<std::size_t> starts;
  std::shared_ptr<std::byte> mapping;
};

// With one fence, pitches are odd and most pixels unaligned.
struct FencedImage {
  FencedImage(host::Size image_size, Fence fence);

  // Each row against a fence, rows and slices the given whole pages apart, either way.
  FencedImage(host::Size image_size, Fence fence, std::int64_t row_pitch, std::int64_t slice_pitch);

  host::Size size;
  FencedPages pages;
  ImageDescriptor descriptor;
};

} // namespace uint16_rgba::test
