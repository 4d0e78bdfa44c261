// The writes. Each stores its own pixels and reads nothing of the image, so threads may write
// neighbouring pixels at once.
#pragma once

#include "store/conversion.hpp"

namespace uint16_rgba::BUILD {

inline void convert_pixel(const void* channels, void* pixel, const WriteConstants& constants) {
  store(pixel, Conversion(constants).pixel(load<Int4>(channels)));
}

template <Shape shape, class Colour>
void write(const ImageDescriptor& image, Colour colour, Int4 coordinates) {
  const Conversion convert(*image.conversion_constants);
  store(pixel_at(image, offset_of<shape>(image, coordinates)), convert.pixel(colour));
}

inline void store_group(std::byte* to, StoredGroup group) {
  store(to, group.pixels01);
  store(to + 2 * pixel_size, group.pixels23);
}

template <class Layout>
void write4(const ImageDescriptor& image, Float4 v0, Float4 v1, Float4 v2, Float4 v3,
            Int4 coordinates) {
  const Conversion convert(*image.conversion_constants);
  store_group(pixel_at(image, offset_of<shape_2d>(image, coordinates)),
              convert.group<Layout>(v0, v1, v2, v3));
}

// In both layouts the low halves make pixels 0 to 3 and the high halves pixels 4 to 7.
template <class Layout>
void write8(const ImageDescriptor& __restrict image, Float8 v0, Float8 v1, Float8 v2, Float8 v3,
            Int4 coordinates) {
  write4<Layout>(image, quad<0>(v0), quad<0>(v1), quad<0>(v2), quad<0>(v3), coordinates);
  write4<Layout>(image, quad<1>(v0), quad<1>(v1), quad<1>(v2), quad<1>(v3),
                 coordinates + Int4{4, 0, 0, 0});
}

struct PixelSource {
  const Float4* colours;

  [[nodiscard]] Float4 pixel(std::size_t k) const { return colours[k]; }

  [[nodiscard]] StoredGroup group(Conversion convert, std::size_t k) const {
    return convert.group<Element>(colours[k], colours[k + 1], colours[k + 2], colours[k + 3]);
  }
};

struct PlaneSource {
  const float *r, *g, *b, *a;

  [[nodiscard]] Float4 pixel(std::size_t k) const { return Float4{r[k], g[k], b[k], a[k]}; }

  [[nodiscard]] StoredGroup group(Conversion convert, std::size_t k) const {
    return convert.group<Transposed>(load<Float4>(r + k), load<Float4>(g + k), load<Float4>(b + k),
                                     load<Float4>(a + k));
  }
};

template <class Source>
std::int32_t write_array(const ImageDescriptor& image, std::ptrdiff_t x, std::ptrdiff_t y,
                         std::size_t count, Source source) {
  const Conversion convert(*image.conversion_constants);
  std::byte* const run = pixel_at(image, offset_of(image, x, y));
  const auto write_one = [&](std::size_t k) {
    store(run + k * pixel_size, convert.pixel(source.pixel(k)));
  };

  // The alignment head. A run that is not even 8-byte aligned goes on with unaligned stores.
  std::size_t k = 0;
  if (count > 0 && reinterpret_cast<std::uintptr_t>(run) % 16 == pixel_size) write_one(k++);
  for (; count - k >= 4; k += 4) store_group(run + k * pixel_size, source.group(convert, k));
  for (; k < count; ++k) write_one(k);
  return 1;
}

} // namespace uint16_rgba::BUILD
