#include "tests/support/fenced.hpp"

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <sys/mman.h>

namespace uint16_rgba::test {
namespace {

constexpr std::size_t page = 4096;

void fill_with_noise(std::span<std::byte> bytes, std::minstd_rand& random) {
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    auto word = std::uint32_t(random() * 2654435761U);
    if (word % 7 == 0) word = 0;
    if (word % 11 == 1) word = 0xFFFFFFFF;
    std::memcpy(&bytes[i], &word, 4);
  }
}

bool fences_rows(Fence fence) {
  return fence == Fence::before_each_row || fence == Fence::after_each_row;
}

std::size_t odd_row_pitch(host::Size size) { return 8 * std::size_t(size.width) + 3; }

std::size_t odd_slice_pitch(host::Size size) {
  return (odd_row_pitch(size) * size.height + 4) | 1U;
}

// From the first byte of an image, or of a fenced row, to its last.
std::size_t span_of(host::Size size, Fence fence) {
  const std::size_t row = 8 * std::size_t(size.width);
  if (fences_rows(fence)) return row;
  return odd_slice_pitch(size) * (size.depth - 1) + odd_row_pitch(size) * (size.height - 1) + row;
}

} // namespace

FencedPages::FencedPages(std::size_t least_bytes, std::size_t count)
    : length((std::max(least_bytes, page) + page - 1) / page * page), stretches(count) {
  const std::size_t total = page + stride() * count;
  void* const start = mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) throw std::runtime_error("cannot map fenced pages");
  mapping.reset(static_cast<std::byte*>(start), [total](std::byte* p) { munmap(p, total); });

  std::minstd_rand random(std::uint32_t(least_bytes + count));
  const std::size_t end = std::min(length, 16 * page);
  for (std::size_t i = 0; i < count; ++i) {
    if (mprotect(stretch(i).data(), length, PROT_READ | PROT_WRITE) != 0)
      throw std::runtime_error("cannot open fenced pages");
    fill_with_noise(stretch(i).first(end), random);
    if (end < length) fill_with_noise(stretch(i).last(end), random);
  }
}

std::span<std::byte> FencedPages::stretch(std::size_t i) const {
  return {mapping.get() + page + i * stride(), length};
}

std::size_t FencedPages::stride() const { return length + page; }

std::vector<std::byte> FencedPages::contents() const {
  std::vector<std::byte> all(length * stretches);
  for (std::size_t i = 0; i < stretches; ++i)
    std::memcpy(&all[i * length], stretch(i).data(), length);
  return all;
}

FencedImage::FencedImage(host::Size image_size, Fence fence)
    : size(image_size),
      pages(span_of(size, fence), fences_rows(fence) ? std::size_t(size.height) * size.depth : 1) {
  const bool at_end = fence == Fence::after || fence == Fence::after_each_row;
  std::byte* const pixels =
      at_end ? pages.stretch().last(span_of(size, fence)).data() : pages.stretch().data();
  const auto row_pitch = std::int64_t(fences_rows(fence) ? pages.stride() : odd_row_pitch(size));
  const auto slice_pitch =
      fences_rows(fence) ? row_pitch * size.height : std::int64_t(odd_slice_pitch(size));
  // The 32-bit platform must not read the high half of a pitch.
  const std::int64_t junk = sizeof(void*) == 4 ? 0x5A00000000 : 0;
  descriptor = host::describe(pixels, size, row_pitch + junk, slice_pitch + junk);
}

} // namespace uint16_rgba::test
