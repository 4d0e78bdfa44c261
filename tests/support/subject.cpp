/*
 * Calls the entry points of one build and turns what they take and return into plain colours, one
 * per work-item. Each method picks a block of the element or transposed table by shape and type
 * code, lets the sampler choose the slot, and passes the result through colour_from or
 * colours_from. Entry points with eight-lane vectors, and the four-item reads, go through `wide`.
 * The array methods place their buffers against fences in static pages that all subjects share, so
 * two calls of the same method must not overlap in time.
 */
#include "tests/support/subject.hpp"

#include "tests/support/fenced.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace uint16_rgba::test {
namespace {

host::Tables tables_of(Build build) {
  // Loaded on the first call and kept until the program ends, so the table references in every
  // Subject stay valid.
  static const host::Module loaded(MODULE_PATH);
  return loaded.tables(build);
}

std::size_t place_of(Layout layout, std::size_t items, std::size_t item, std::size_t channel) {
  // Of 8 items, channel 1 of item 2 is at 4 * 2 + 1 = 9 in element layout, and at 1 * 8 + 2 = 10
  // in transposed, where each channel fills a plane.
  return layout == Layout::element ? 4 * item + channel : channel * items + item;
}

Colours colours_from(std::span<const float> values, Layout layout) {
  Colours colours(values.size() / 4);
  for (std::size_t k = 0; k < colours.size(); ++k)
    for (std::size_t c = 0; c < 4; ++c)
      colours[k][c] = values[place_of(layout, colours.size(), k, c)];
  return colours;
}

template <class Vector> Colour colour_from(Vector v) {
  return {float(v[0]), float(v[1]), float(v[2]), float(v[3])};
}

// A compiler's own conversion from unsigned can give -0.0 when rounding downward.
Colour colour_from(UInt4 v) { return colour_from(Int4(v)); }

template <class T> const T& by_shape(Shape shape, const T& flat, const T& solid, const T& layered) {
  // Every shape but image_2d and image_3d ends up at `layered`, so a 1D shape would be read as a
  // 2D array.
  return shape == Shape::image_2d ? flat : shape == Shape::image_3d ? solid : layered;
}

// Room for `floats` that ends at the fence of the given stretch, 16-byte aligned.
float* room(const FencedPages& pages, std::size_t stretch, std::size_t floats) {
  // Rounds up to whole groups of four floats, which keeps the alignment because the fence is
  // page-aligned. Five floats take 32 bytes, so three spare floats lie between them and the fence.
  return reinterpret_cast<float*>(pages.stretch(stretch).last((floats + 3) / 4 * 16).data());
}

} // namespace

// Caller and callee must agree on how 32-byte vectors are passed, which depends on whether AVX is
// enabled; hence the choice of `wide`. `build` is declared first because the other members are
// initialised from it.
Subject::Subject(Build chosen)
    : build(chosen), element(*tables_of(build).element), transposed(*tables_of(build).transposed),
      wide(build == Build::AVX10 ? avx10_calls : sse3_calls) {}

Colour Subject::read(const ImageDescriptor& image, Sampler sampler, Shape shape, Float4 c) const {
  const TransposedTable& t = transposed;
  // Must follow the order of the Shape enumerators, which index it.
  const std::array blocks{&t.read_1d_ff, &t.read_2d_ff, &t.read_3d_ff, &t.read_1d_arr_ff,
                          &t.read_2d_arr_ff};
  return colour_from((*blocks.at(std::size_t(shape)))[sampler](&image, c));
}

Colours Subject::read_typed(const ImageDescriptor& image, Sampler s, Shape shape, Float4 c) const {
  const TransposedTable& t = transposed;
  // The order is float, signed, unsigned results, as in the overload for integer coordinates.
  return {read(image, s, shape, c),
          colour_from(by_shape(shape, t.read_2d_if, t.read_3d_if, t.read_2d_arr_if)[s](&image, c)),
          colour_from(by_shape(shape, t.read_2d_uf, t.read_3d_uf, t.read_2d_arr_uf)[s](&image, c))};
}

Colours Subject::read_typed(const ImageDescriptor& image, Sampler s, Shape shape, Int4 c) const {
  const TransposedTable& t = transposed;
  return {colour_from(by_shape(shape, t.read_2d_fi, t.read_3d_fi, t.read_2d_arr_fi)[s](&image, c)),
          colour_from(by_shape(shape, t.read_2d_ii, t.read_3d_ii, t.read_2d_arr_ii)[s](&image, c)),
          colour_from(by_shape(shape, t.read_2d_ui, t.read_3d_ui, t.read_2d_arr_ui)[s](&image, c))};
}

Colours Subject::read4(const ImageDescriptor& image, Sampler sampler, Layout layout, Shape shape,
                       const Group& group) const {
  // Any shape but image_3d takes the 2D entry, which gets x and y and no z.
  const bool planes = layout == Layout::transposed;
  std::array<float, 16> result{};
  if (shape == Shape::image_3d)
    wide.read4_3d((planes ? transposed.read4_3d_ff : element.read4_3d_ff)[sampler], &image,
                  group.data(), result.data());
  else
    wide.read4_2d((planes ? transposed.read4_2d_ff : element.read4_2d_ff)[sampler], &image,
                  group.data(), result.data());
  return colours_from(result, layout);
}

Colours Subject::read8(const ImageDescriptor& image, Sampler sampler, Layout layout,
                       const Group& low, const Group& high) const {
  const auto& block = layout == Layout::element ? element.read8_2d_ff : transposed.read8_2d_ff;
  // Neighbours are joined into one eight-lane vector, so both x come first, then both y. The z of
  // the groups is not used.
  const Float4 coordinates[] = {low[0], high[0], low[1], high[1]};
  std::array<float, 32> result{};
  wide.read8(block[sampler], &image, coordinates, result.data());
  return colours_from(result, layout);
}

Colours Subject::read_array(const ImageDescriptor& image, Sampler sampler, Layout layout,
                            const BatchedRun& run) const {
  // A stretch holds 4096 floats. In element layout a count of up to 1016 fits: 4064 floats of
  // output, the floats ahead of it and those behind.
  static const FencedPages pages(16384, 4);
  constexpr float unset = -12345;
  const std::size_t buffers = layout == Layout::element ? 1 : 4;
  // The count is rounded up to whole groups: 5 gives 32 floats, in one buffer of 32 or four planes
  // of 8.
  const std::size_t floats = (std::size_t(run.count) + 3) / 4 * 16 / buffers;
  // Every other count leaves 16 bytes before the fence, for outputs that are not 32-byte aligned.
  const std::size_t before = 16, after = run.count % 2 == 0 ? 0 : 4;

  std::array<float*, 4> out{};
  for (std::size_t i = 0; i < buffers; ++i) {
    out[i] = room(pages, i, floats + after);
    // Marks the output and the floats around it, so that the check below can tell what was stored.
    // A stored value equal to the marker would pass for unset.
    std::fill(out[i] - before, out[i] + floats + after, unset);
  }
  const int result =
      layout == Layout::element
          ? element.read_array_2d_ff[sampler](&image, run.first, run.count,
                                              reinterpret_cast<Float4*>(out[0]), run.origin,
                                              run.step)
          : transposed.read_array_2d_ff[sampler](&image, run.first, run.count, out[0], out[1],
                                                 out[2], out[3], run.origin, run.step);
  if (result != 0) throw std::logic_error("a batched read did not return 0");

  std::vector<float> values;
  for (std::size_t i = 0; i < buffers; ++i) {
    // One comparison finds both faults: a float still unset inside the output, and one overwritten
    // outside it.
    for (const float* p = out[i] - before; p < out[i] + floats + after; ++p)
      if ((*p == unset) == (p >= out[i] && p < out[i] + floats))
        throw std::logic_error("a batched read did not store exactly its groups");
    // Planes are appended in channel order, which is the arrangement that place_of expects. For a
    // count of 5 the caller gets 8 colours.
    values.insert(values.end(), out[i], out[i] + floats);
  }
  return colours_from(values, layout);
}

void Subject::write_vectors(const ImageDescriptor& image, Layout layout, Int4 at,
                            const Colours& colours) const {
  const bool planes = layout == Layout::transposed;
  const std::size_t count = colours.size();
  // Aligned because it is read as Float4 below.
  alignas(16) std::array<float, 32> values{};
  for (std::size_t k = 0; k < count; ++k) {
    // In element layout each vector of write8 holds pixels j and j + 4. Pixel 1 becomes item 2 and
    // pixel 5 item 3, which together are vector 1.
    const std::size_t item = !planes && count == 8 ? k % 4 * 2 + k / 4 : k;
    for (std::size_t c = 0; c < 4; ++c) values[place_of(layout, count, item, c)] = colours[k][c];
  }
  const auto* v = reinterpret_cast<const Float4*>(values.data());
  if (count == 8)
    wide.write8(planes ? transposed.write8_2d_fi : element.write8_2d_fi, &image, values.data(), at);
  else
    (planes ? transposed.write4_2d_fi : element.write4_2d_fi)(&image, v[0], v[1], v[2], v[3], at);
}

int Subject::write_array(const ImageDescriptor& image, Layout layout, int x, int y,
                         const Colours& colours) const {
  static const FencedPages pages(4096, 4);
  const std::size_t count = colours.size();
  if (layout == Layout::element) {
    // A pixel is four floats, so the source ends exactly at the fence; one page has room for 256
    // pixels. With no pixels the pointer is the fence itself.
    float* const source = room(pages, 0, 4 * count);
    for (std::size_t i = 0; i < 4 * count; ++i) source[i] = colours[i / 4][i % 4];
    return element.write_array_2d_fi(&image, x, y, count, reinterpret_cast<Float4*>(source));
  }
  std::array<float*, 4> plane{};
  for (std::size_t c = 0; c < 4; ++c) {
    // When the count is no multiple of 4, up to three floats behind each plane keep what they held
    // before.
    plane[c] = room(pages, c, count);
    for (std::size_t k = 0; k < count; ++k) plane[c][k] = colours[k][c];
  }
  return transposed.write_array_2d_fi(&image, x, y, count, plane[0], plane[1], plane[2], plane[3]);
}

bool same(const Colour& a, const Colour& b) {
  return std::equal(a.begin(), a.end(), b.begin(), [](float p, float q) {
    // Comparing bits keeps 0.0 and -0.0 apart, which == would not.
    return std::bit_cast<std::uint32_t>(p) == std::bit_cast<std::uint32_t>(q) ||
           (std::isnan(p) && std::isnan(q));
  });
}

} // namespace uint16_rgba::test
