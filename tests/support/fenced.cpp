/*
 * Reserves one closed mapping for each set of pages, opens stretches inside it, fills them with
 * repeatable noise and lays images so that they touch a closed page. An image constructor works
 * out how many bytes one stretch must hold, has the pages mapped, then takes its pixel pointer
 * from the front or the back of stretch 0, which holds row (0, 0). The pitches in the descriptor
 * must agree with the distances between stretches, because the other rows are found through them.
 */
#include "tests/support/fenced.hpp"

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <sys/mman.h>
#include <utility>

namespace uint16_rgba::test {
namespace {

constexpr std::size_t page = 4096;

void fill_with_noise(std::span<std::byte> bytes, std::minstd_rand& random) {
  // Four bytes are stored per step, so the size must be a multiple of 4, as whole pages are.
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    // The generator yields fewer than 32 bits; the odd multiplier spreads them over the whole
    // word.
    auto word = std::uint32_t(random() * 2654435761U);
    // A word zeroed here stays zero, since 0 % 11 is not 1.
    if (word % 7 == 0) word = 0;
    if (word % 11 == 1) word = 0xFFFFFFFF;
    std::memcpy(&bytes[i], &word, 4);
  }
}

bool fences_rows(Fence fence) {
  return fence == Fence::before_each_row || fence == Fence::after_each_row;
}

std::size_t whole_pages(std::size_t bytes) {
  // 0 and 4096 both give 4096, and 4097 gives 8192, so a stretch is never empty.
  return (std::max(bytes, page) + page - 1) / page * page;
}

std::vector<std::size_t> equal_starts(std::size_t stride, std::size_t count) {
  std::vector<std::size_t> starts(count);
  for (std::size_t i = 0; i < count; ++i) starts[i] = i * stride;
  return starts;
}

// Width 5 gives 43, so only each eighth row starts a multiple of 8 bytes from the first.
std::size_t odd_row_pitch(host::Size size) { return 8 * std::size_t(size.width) + 3; }

std::size_t odd_slice_pitch(host::Size size) {
  return (odd_row_pitch(size) * size.height + 4) | 1U;
}

// From the first byte of an image, or of a fenced row, to its last.
std::size_t span_of(host::Size size, Fence fence) {
  const std::size_t row = 8 * std::size_t(size.width);
  if (fences_rows(fence)) return row;
  // Leaves out the padding after the last row, which would hold the last pixel off the fence. For
  // 5 x 2 x 3 the pitches are 43 and 91, and the span is 2 * 91 + 43 + 40 = 265.
  return odd_slice_pitch(size) * (size.depth - 1) + odd_row_pitch(size) * (size.height - 1) + row;
}

// Of each row, slice by slice, from the lowest. Row (0, 0) comes first.
std::vector<std::size_t> far_starts(host::Size size, std::int64_t row_pitch,
                                    std::int64_t slice_pitch) {
  const auto height = std::size_t(size.height);
  std::vector<std::int64_t> offsets(height * size.depth);
  for (std::size_t i = 0; i < offsets.size(); ++i)
    offsets[i] = std::int64_t(i % height) * row_pitch + std::int64_t(i / height) * slice_pitch;
  // Negative pitches put later rows lower. Three rows at -8192 have offsets 0, -8192 and -16384,
  // and so start at 16384, 8192 and 0.
  const std::int64_t lowest = *std::min_element(offsets.begin(), offsets.end());
  std::vector<std::size_t> starts(offsets.size());
  for (std::size_t i = 0; i < offsets.size(); ++i) starts[i] = std::size_t(offsets[i] - lowest);
  return starts;
}

} // namespace

FencedPages::FencedPages(std::size_t least_bytes, std::size_t count)
    : FencedPages(least_bytes, equal_starts(whole_pages(least_bytes) + page, count)) {}

FencedPages::FencedPages(std::size_t least_bytes, std::vector<std::size_t> stretch_starts)
    : length(whole_pages(least_bytes)), starts(std::move(stretch_starts)) {
  // Sorts a copy, because stretch(i) must keep meaning the caller's i-th start. Equal starts
  // differ by 0 and are refused below.
  std::vector<std::size_t> sorted = starts;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i] % page != 0 || (i > 0 && sorted[i] - sorted[i - 1] < stride()))
      throw std::invalid_argument("fenced stretches must be whole pages apart, with a gap");
  // Reserves address space alone: pages cost memory once they are opened.
  const std::size_t total = page + sorted.back() + stride();
  // The total takes in a closed page below the lowest stretch and another above the highest.
  void* const start =
      mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (start == MAP_FAILED) throw std::runtime_error("cannot map fenced pages");
  // Copies share the mapping, and the last one unmaps it. The member also releases it if the
  // constructor throws further down.
  mapping.reset(static_cast<std::byte*>(start), [total](std::byte* p) { munmap(p, total); });

  std::minstd_rand random(std::uint32_t(least_bytes + starts.size()));
  // Noise goes into at most 16 pages at each end; the pages between are never touched here and
  // read as zero.
  const std::size_t end = std::min(length, 16 * page);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (mprotect(stretch(i).data(), length, PROT_READ | PROT_WRITE) != 0)
      throw std::runtime_error("cannot open fenced pages");
    fill_with_noise(stretch(i).first(end), random);
    if (end < length) fill_with_noise(stretch(i).last(end), random);
  }
}

std::span<std::byte> FencedPages::stretch(std::size_t i) const {
  return {mapping.get() + page + starts.at(i), length};
}

std::size_t FencedPages::stride() const { return length + page; }

std::vector<std::byte> FencedPages::contents() const {
  std::vector<std::byte> all(length * starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i)
    std::memcpy(&all[i * length], stretch(i).data(), length);
  return all;
}

FencedImage::FencedImage(host::Size image_size, Fence fence)
    : size(image_size),
      pages(span_of(size, fence), fences_rows(fence) ? std::size_t(size.height) * size.depth : 1) {
  const bool at_end = fence == Fence::after || fence == Fence::after_each_row;
  // With the fence behind, the span is counted back from the end of the stretch. Rows fenced one
  // by one keep that same offset in each stretch, as the row pitch is the stride.
  std::byte* const pixels =
      at_end ? pages.stretch().last(span_of(size, fence)).data() : pages.stretch().data();
  const auto row_pitch = std::int64_t(fences_rows(fence) ? pages.stride() : odd_row_pitch(size));
  const auto slice_pitch =
      fences_rows(fence) ? row_pitch * size.height : std::int64_t(odd_slice_pitch(size));
  // The 32-bit platform must not read the high half of a pitch.
  const std::int64_t junk = sizeof(void*) == 4 ? 0x5A00000000 : 0;
  descriptor = host::describe(pixels, size, row_pitch + junk, slice_pitch + junk);
}

FencedImage::FencedImage(host::Size image_size, Fence fence, std::int64_t row_pitch,
                         std::int64_t slice_pitch)
    : size(image_size), pages(span_of(size, fence), far_starts(size, row_pitch, slice_pitch)) {
  if (!fences_rows(fence)) throw std::invalid_argument("far rows are fenced one by one");
  const std::size_t row = span_of(size, fence);
  // Stretch 0 is row (0, 0) even where negative pitches make it the highest.
  std::byte* const pixels =
      fence == Fence::after_each_row ? pages.stretch().last(row).data() : pages.stretch().data();
  descriptor = host::describe(pixels, size, row_pitch, slice_pitch);
}

} // namespace uint16_rgba::test
