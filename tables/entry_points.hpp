// Every entry point of one build.
#pragma once

#include "batch/element/output.hpp"
#include "batch/read_array.hpp"
#include "batch/transposed/output.hpp"
#include "bilinear/read.hpp"
#include "nearest/read.hpp"
#include "store/write.hpp"
#include "tables/naming.hpp"

namespace uint16_rgba::BUILD {

using Image = const ImageDescriptor*;

// The macros below turn template calls into static functions with fixed local symbols, and
// READ_BLOCK also collects its functions into a block indexed by sampler. Shape, sampler and types
// are therefore compile-time constants by the time a single read reaches this function, or a wider
// one reaches read4, read8 or read_array. The definitions have an order to keep: the 1D blocks
// start as copies of read_2d_ff_transposed and read_2d_arr_ff_transposed and then replace two
// slots each, so those two must come first. The array writes return 1, and the other writes return
// nothing.
template <class Result, Shape shape, Sampler sampler, class Coordinates>
Result read(const ImageDescriptor& image, Coordinates c) {
  // The choice falls at compile time, and the else is needed: for a nearest sampler it discards
  // the read_linear call, which is then never instantiated. This keeps read_linear away from Int4
  // and UInt4 results and from Int4 coordinates, because the integer_result and
  // integer_coordinates lists hold nearest samplers only. read_linear is not given Result, so what
  // it returns must convert to the Float4 that the linear entries declare. For example, a UInt4
  // read of a 2D image instantiates read_nearest<UInt4, shape_2d, sampler>, while a normalized
  // linear sampler in read_2d_ff leads to read_linear<shape_2d, sampler>.
  if constexpr (sampler.filter == nearest) return read_nearest<Result, shape, sampler>(image, c);
  else return read_linear<shape, sampler>(image, c);
}

// clang-format off

#define READ(name, sampler, shape, Result, Coordinates) \
  ENTRY_POINT(Result, name, (Image image, Coordinates c), read<Result, shape, sampler>(*image, c))

// The third argument picks the samplers: float_result defines 16 functions, integer_result 8 and
// integer_coordinates 3. This line makes, among others,
// read_2d_ff_normalized_linear_clamp_transposed, and then the block read_2d_ff_transposed that
// holds all 16. make_block first fills 256 slots from trap_for and then overwrites those of the
// members. The sampler list and trap_for must agree: a sampler that trap_for accepts but the list
// omits would leave a null slot, and one that it rejects but the list contains would replace a
// trap. The last three arguments are the shape, the result type and the coordinate type, in the
// order READ takes them.
READ_BLOCK(read_2d_ff,     _transposed, float_result,        READ, shape_2d,     Float4, Float4)
READ_BLOCK(read_2d_if,     _transposed, integer_result,      READ, shape_2d,     Int4,   Float4)
READ_BLOCK(read_2d_uf,     _transposed, integer_result,      READ, shape_2d,     UInt4,  Float4)
READ_BLOCK(read_2d_fi,     _transposed, integer_coordinates, READ, shape_2d,     Float4, Int4)
READ_BLOCK(read_2d_ii,     _transposed, integer_coordinates, READ, shape_2d,     Int4,   Int4)
READ_BLOCK(read_2d_ui,     _transposed, integer_coordinates, READ, shape_2d,     UInt4,  Int4)
READ_BLOCK(read_3d_ff,     _transposed, float_result,        READ, shape_3d,     Float4, Float4)
READ_BLOCK(read_3d_if,     _transposed, integer_result,      READ, shape_3d,     Int4,   Float4)
READ_BLOCK(read_3d_uf,     _transposed, integer_result,      READ, shape_3d,     UInt4,  Float4)
READ_BLOCK(read_3d_fi,     _transposed, integer_coordinates, READ, shape_3d,     Float4, Int4)
READ_BLOCK(read_3d_ii,     _transposed, integer_coordinates, READ, shape_3d,     Int4,   Int4)
READ_BLOCK(read_3d_ui,     _transposed, integer_coordinates, READ, shape_3d,     UInt4,  Int4)
READ_BLOCK(read_2d_arr_ff, _transposed, float_result,        READ, shape_2d_arr, Float4, Float4)
READ_BLOCK(read_2d_arr_if, _transposed, integer_result,      READ, shape_2d_arr, Int4,   Float4)
READ_BLOCK(read_2d_arr_uf, _transposed, integer_result,      READ, shape_2d_arr, UInt4,  Float4)
READ_BLOCK(read_2d_arr_fi, _transposed, integer_coordinates, READ, shape_2d_arr, Float4, Int4)
READ_BLOCK(read_2d_arr_ii, _transposed, integer_coordinates, READ, shape_2d_arr, Int4,   Int4)
READ_BLOCK(read_2d_arr_ui, _transposed, integer_coordinates, READ, shape_2d_arr, UInt4,  Int4)

// A 1D image is read as a 2D image of one row, except where that would blend in a border row.
#define BORDER_SAMPLERS(X, ...) \
  SAMPLER(X, unnormalized, linear, clamp, __VA_ARGS__) \
  SAMPLER(X, normalized, linear, clamp, __VA_ARGS__)
#define READ_1D_BLOCK(family, block_2d, shape) \
  BORDER_SAMPLERS(DEFINE_MEMBER, family, _transposed, READ, shape, Float4, Float4) \
  constexpr auto family##_transposed = \
      with_members(block_2d BORDER_SAMPLERS(LIST_MEMBER, family, _transposed));

READ_1D_BLOCK(read_1d_ff,     read_2d_ff_transposed,     shape_1d)
READ_1D_BLOCK(read_1d_arr_ff, read_2d_arr_ff_transposed, shape_1d_arr)

#define READ4_2D(name, sampler, Layout) \
  ENTRY_POINT(Float16, name, (Image image, Float4 x, Float4 y), \
              read4<Layout, sampler>(*image, x, y))
#define READ4_3D(name, sampler, Layout) \
  ENTRY_POINT(Float16, name, (Image image, Float4 x, Float4 y, Float4 z), \
              read4<Layout, sampler>(*image, x, y, z))
#define READ8(name, sampler, Layout) \
  ENTRY_POINT(ResultBuffer, name, (Image image, Float8 x, Float8 y), \
              read8<Layout, sampler>(*image, x, y))

READ_BLOCK(read4_2d_ff, ,            float_result, READ4_2D, Element)
READ_BLOCK(read4_2d_ff, _transposed, float_result, READ4_2D, Transposed)
READ_BLOCK(read4_3d_ff, ,            float_result, READ4_3D, Element)
READ_BLOCK(read4_3d_ff, _transposed, float_result, READ4_3D, Transposed)
READ_BLOCK(read8_2d_ff, ,            float_result, READ8,    Element)
READ_BLOCK(read8_2d_ff, _transposed, float_result, READ8,    Transposed)

#define READ_ARRAY(name, sampler, output, ...) \
  ENTRY_POINT(std::int32_t, name, \
              (Image image, std::int32_t first, std::uint64_t count, __VA_ARGS__, \
               Float4 origin, Float4 step), \
              read_array<sampler>(image, Run{origin, step, first, count}, output))

READ_BLOCK(read_array_2d_ff, ,            float_result, READ_ARRAY,
           (ElementOutput{entries}), Float4* entries)
READ_BLOCK(read_array_2d_ff, _transposed, float_result, READ_ARRAY,
           (TransposedOutput{{r, g, b, a}}), float* r, float* g, float* b, float* a)

#define WRITE(name, shape, Colour) \
  ENTRY_POINT(void, name, (Image image, Colour colour, Int4 at), write<shape>(*image, colour, at))

WRITE(write_2d_fi_clamp_none_transposed, shape_2d, Float4)
WRITE(write_2d_ii_clamp_none_transposed, shape_2d, Int4)
WRITE(write_2d_ui_clamp_none_transposed, shape_2d, UInt4)
WRITE(write_3d_fi_clamp_none_transposed, shape_3d, Float4)
WRITE(write_3d_ii_clamp_none_transposed, shape_3d, Int4)
WRITE(write_3d_ui_clamp_none_transposed, shape_3d, UInt4)

#define WRITE_VECTORS(name, operation, Vector) \
  ENTRY_POINT(void, name, (Image image, Vector v0, Vector v1, Vector v2, Vector v3, Int4 at), \
              operation(*image, v0, v1, v2, v3, at))

WRITE_VECTORS(write4_2d_fi_clamp_none,            write4<Element>,    Float4)
WRITE_VECTORS(write4_2d_fi_clamp_none_transposed, write4<Transposed>, Float4)
WRITE_VECTORS(write8_2d_fi_clamp_none,            write8<Element>,    Float8)
WRITE_VECTORS(write8_2d_fi_clamp_none_transposed, write8<Transposed>, Float8)

ENTRY_POINT(std::int32_t, write_array_2d_fi_clamp_none,
            (Image image, std::ptrdiff_t x, std::ptrdiff_t y, std::size_t count,
             const Float4* colours),
            write_array(*image, x, y, count, PixelSource{colours}))

ENTRY_POINT(std::int32_t, write_array_2d_fi_clamp_none_transposed,
            (Image image, std::ptrdiff_t x, std::ptrdiff_t y, std::size_t count,
             const float* r, const float* g, const float* b, const float* a),
            write_array(*image, x, y, count, PlaneSource{r, g, b, a}))

// The interface gives this slot no arguments, and hosts may rely on its doing nothing.
ENTRY_POINT(std::int32_t, write8_array_2d_fi_clamp_none_transposed, (), 1)

ENTRY_POINT(void, convert_pixel_transposed,
            (const void* channels, void* pixel, const WriteConstants* constants),
            convert_pixel(channels, pixel, *constants))

// clang-format on

} // namespace uint16_rgba::BUILD
