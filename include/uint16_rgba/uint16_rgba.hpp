// All that a host needs to call the uint16_rgba image-format module.
//
// A stored pixel is four little-endian uint16 (R, G, B, A). Channels cross the boundary unscaled,
// as 0 to 65535. No entry point checks an argument, keeps state, allocates or changes the
// floating-point control state, so any number of threads may call at once. Arithmetic is single
// precision, unfused, in the caller's rounding mode.
#pragma once

#if __cplusplus < 201703L
#error "uint16_rgba.hpp needs C++17 or later"
#endif

// Without SSE2 a compiler passes and returns the 128-bit vectors below in memory, not in xmm
// registers. That is the default of 32-bit x86 compilers.
#if !defined(__SSE2__)
#error "uint16_rgba.hpp needs SSE2, so that vectors travel in xmm registers: compile with -msse2"
#endif

#include <cstddef>
#include <cstdint>

namespace uint16_rgba {

// ---- Vectors ----------------------------------------------------------------------------------

using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));
using UInt4 = std::uint32_t __attribute__((vector_size(16)));
using UShort8 = std::uint16_t __attribute__((vector_size(16)));

// Where the two wide types travel depends on how the caller is compiled. The whole file that passes
// or receives one must have AVX or AVX2 to call an AVX10 table (a target attribute is not enough),
// and no AVX to call an SSE table. Where a compiler would put a type somewhere else than the module
// does, it is left incomplete, so that no such call compiles.

// In a ymm register with AVX. Without: on the stack, or on the 32-bit platform as its two halves.
#if defined(__clang__) || defined(__x86_64__) || defined(__AVX__)
using Float8 = float __attribute__((vector_size(32)));
#else
struct Float8;
#endif

// Four work-items, returned in ymm0 and ymm1 with AVX, in xmm0 to xmm3 without. Element layout:
// R, G, B, A of work-item 0, then of 1, 2, 3. Transposed layout: R of all four, then G, B, A.
#if defined(__clang__) && !defined(__AVX512F__)
using Float16 = float __attribute__((vector_size(64)));
#else
struct Float16;
#endif

// Eight work-items in the same two orders, returned through a hidden first argument whose address
// comes back. It is written only after all eight have been read.
struct ResultBuffer {
  Float4 vectors[8];
};

// ---- Records that the host owns and the module only reads -------------------------------------

// The read constant block. The initialisers are the required values.
struct ReadConstants {
  std::byte unused0[48]{};
  Float4 half_pixel{0.5F, 0.5F, 0.5F, 0.5F};
  std::byte unused1[32]{};
  Float4 ones{1, 1, 1, 1};
  Float4 rint_limit{0x1p23F, 0x1p23F, 0x1p23F, 0x1p23F}; // or anything up to 2^31
  std::byte unused2[64]{};
  Int4 lane_ramp{0, 1, 2, 3};
  UInt4 half_split_mask{0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
  std::byte unused3[32]{};
  Float4 group_advance{4, 4, 4, 4};
};
static_assert(offsetof(ReadConstants, half_pixel) == 48);
static_assert(offsetof(ReadConstants, ones) == 96);
static_assert(offsetof(ReadConstants, rint_limit) == 112);
static_assert(offsetof(ReadConstants, lane_ramp) == 192);
static_assert(offsetof(ReadConstants, half_split_mask) == 208);
static_assert(offsetof(ReadConstants, group_advance) == 256);

// The write constant block from its address on. It never stands alone: see WriteConstantBlock.
struct WriteConstants {
  std::byte unused[128]{};
  Int4 pack_bias{32768, 32768, 32768, 32768};
  UShort8 pack_unbias{0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000};
  Int4 abs_mask{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
};
static_assert(offsetof(WriteConstants, pack_bias) == 128);
static_assert(offsetof(WriteConstants, pack_unbias) == 144);
static_assert(offsetof(WriteConstants, abs_mask) == 160);

// The whole write constant block. The module is given `&block.constants` and finds `store_max`
// 80 bytes before that address. The initialisers are the required values.
struct WriteConstantBlock {
  Float4 store_max{65535, 65535, 65535, 65535};
  std::byte unused[64]{};
  WriteConstants constants;
};
static_assert(offsetof(WriteConstantBlock, constants) == 80);

// Pixel (x, y, z) lies at pixels + 8 * x + y * row_pitch + z * slice_pitch, at any alignment.
//
// - Every axis holds 1 to 2^24 pixels, beyond which `extent` cannot hold the size, and `extent`
//   equals `last_index` + 1 on it.
// - Reads for more than one work-item need pitches from 0 to 2^32 - 1; single reads and writes take
//   any. The 32-bit platform uses the low 32 bits of each.
// - A 1D image or 1D array is described as one row high, with the layer in lane 2. Either set
//   `row_pitch` to 0, or pass a y that selects row 0 alone (0.5; 0 for integer coordinates).
struct ImageDescriptor {
  Int4 last_index; // width - 1, height - 1, depth or layer count - 1, unused
  Float4 extent;   // width, height, depth or layer count, unused
  std::int64_t row_pitch;
  std::int64_t slice_pitch;
  void* pixels;
  const ReadConstants* constants;
  const WriteConstants* conversion_constants;
};
static_assert(alignof(ImageDescriptor) == 16);
static_assert(offsetof(ImageDescriptor, extent) == 16);
static_assert(offsetof(ImageDescriptor, row_pitch) == 32);
static_assert(offsetof(ImageDescriptor, slice_pitch) == 40);
static_assert(offsetof(ImageDescriptor, pixels) == 48);
static_assert(offsetof(ImageDescriptor, constants) == 48 + sizeof(void*));
static_assert(offsetof(ImageDescriptor, conversion_constants) == 48 + 2 * sizeof(void*));

// ---- Samplers ---------------------------------------------------------------------------------

enum class CoordinateMode : std::uint8_t { unnormalized, normalized };

enum class FilterMode : std::uint8_t { nearest, linear };

// Every mode but clamp_none takes any coordinate, NaN and infinities included, and stays inside
// the image; only the y of a 1D read is trusted (see ImageDescriptor). An array's layer is rounded
// and clamped under every mode, never scaled or blended.
enum class AddressMode : std::uint8_t {
  // The caller keeps the read inside. In pixels, on every axis: above -1 (nearest), from 0.5 to
  // extent - 0.5 (linear), from 0 to last_index (integer coordinates).
  clamp_none,
  // Outside is the border colour, zero in all four channels. A linear read at a NaN or infinite
  // coordinate gives that or NaN.
  clamp,
  // Outside is the nearest edge pixel.
  clamp_edge,
  // These two take normalized coordinates only. Which pixels they read is not promised for NaN and
  // infinities, nor in the SSE3 build from 2^31 on or when it mirrors under directed rounding.
  clamp_repeat,
  clamp_mirrored_repeat
};

struct Sampler {
  CoordinateMode coordinates;
  FilterMode filter;
  AddressMode address;

  // The sampler index. Bits 6 and 7 are the mip mode, of which only 0 is served.
  [[nodiscard]] constexpr unsigned index() const {
    return static_cast<unsigned>(address) | static_cast<unsigned>(coordinates) << 3U |
           static_cast<unsigned>(filter) << 4U;
  }
};

// ---- Signatures -------------------------------------------------------------------------------

// One work-item. Coordinates: x, y, z or layer, unused. Integer results are zero-extended.
template <class Result, class Coordinates> using Read = Result(const ImageDescriptor*, Coordinates);

// Four or eight work-items, one coordinate vector per axis.
using Read4_2d = Float16(const ImageDescriptor*, Float4 x, Float4 y);
using Read4_3d = Float16(const ImageDescriptor*, Float4 x, Float4 y, Float4 z);
using Read8 = ResultBuffer(const ImageDescriptor*, Float8 x, Float8 y);

// A run: work-item k < count samples origin + step * (first + k), x and y in lanes 0 and 1.
// Whole groups of four are stored, so each output needs room for `count` rounded up to four.
// Outputs are 16-byte aligned and overlap neither the image nor each other. Under clamp_none only
// the `count` work-items need lie inside. Returns 0.
using ReadArray = std::int32_t(const ImageDescriptor*, std::int32_t first, std::uint64_t count,
                               Float4* output, Float4 origin, Float4 step);
using ReadArrayTransposed = std::int32_t(const ImageDescriptor*, std::int32_t first,
                                         std::uint64_t count, float* r, float* g, float* b,
                                         float* a, Float4 origin, Float4 step);

// Writes trust the caller to stay inside the image, and touch only their own pixels. Channels
// saturate to 0 and 65535; floats are rounded in the caller's mode, and NaN stores 0.
template <class Colour> using Write = void(const ImageDescriptor*, Colour, Int4 coordinates);

// Four pixels from (x, y) rightwards: four pixel vectors, or the R, G, B and A planes.
using Write4 = void(const ImageDescriptor*, Float4, Float4, Float4, Float4, Int4 coordinates);

// Eight pixels: vector k holds pixel k low and pixel k + 4 high, or the R, G, B and A planes.
using Write8 = void(const ImageDescriptor*, Float8, Float8, Float8, Float8, Int4 coordinates);

// `count` pixels from (x, y) rightwards, out of 16-byte aligned sources. Returns 1.
using WriteArray = std::int32_t(const ImageDescriptor*, std::ptrdiff_t x, std::ptrdiff_t y,
                                std::size_t count, const Float4* colours);
using WriteArrayTransposed = std::int32_t(const ImageDescriptor*, std::ptrdiff_t x,
                                          std::ptrdiff_t y, std::size_t count, const float* r,
                                          const float* g, const float* b, const float* a);

// Writes nothing and returns 1, whatever arguments it is given.
using Write8Array = std::int32_t();

// Saturates four int32 into one stored pixel. Neither address needs alignment.
using ConvertPixel = void(const void* channels, void* pixel, const WriteConstants*);

// Raises the invalid-instruction fault. Its symbol names the rule that the sampler index broke.
using Trap = void();

// ---- Tables -----------------------------------------------------------------------------------

// A table is a flat array of addresses; the structs below give each slot its type.

// A slot holds an entry point, or a trap entry where the block does not serve the sampler index.
template <class Signature> union Slot {
  Signature* entry;
  Trap* trap;
};

// One slot per sampler index. A block's name ends in its type code: result, then coordinates, each
// f (float), i (signed) or u (unsigned). Float coordinates are served under every Sampler but
// unnormalized repeats, and only with the nearest filter for integer results. Integer coordinates
// are served unnormalized and nearest, under clamp_none, clamp and clamp_edge.
template <class Signature> struct Block {
  Slot<Signature> slots[256];

  Signature* operator[](Sampler sampler) const { return slots[sampler.index()].entry; }
};

// For kernels compiled work-item by work-item: __FunctionTable_AVX10, _SSE41 and _SSE3.
struct ElementTable {
  Block<Read4_2d> read4_2d_ff;
  Block<Read4_3d> read4_3d_ff;
  Write4* write4_2d_fi;
  Block<ReadArray> read_array_2d_ff;
  WriteArray* write_array_2d_fi;
  Block<Read8> read8_2d_ff;
  Write8* write8_2d_fi;
};

// For vectorised kernels, and all single-pixel access: __FunctionTableTransposed_AVX10, _SSE41 and
// _SSE3.
struct TransposedTable {
  Block<Read<Float4, Float4>> read_1d_ff;
  Block<Read<Float4, Int4>> read_2d_fi;
  Block<Read<Float4, Float4>> read_2d_ff;
  Block<Read4_2d> read4_2d_ff;
  Block<Read<Float4, Int4>> read_3d_fi;
  Block<Read<Float4, Float4>> read_3d_ff;
  Block<Read4_3d> read4_3d_ff;
  Block<Read<Float4, Float4>> read_1d_arr_ff;
  Block<Read<Float4, Int4>> read_2d_arr_fi;
  Block<Read<Float4, Float4>> read_2d_arr_ff;
  Write<Float4>* write_2d_fi;
  Write4* write4_2d_fi;
  Write<Float4>* write_3d_fi;
  Block<ReadArrayTransposed> read_array_2d_ff;
  WriteArrayTransposed* write_array_2d_fi;
  Block<Read<Int4, Int4>> read_2d_ii;
  Block<Read<Int4, Float4>> read_2d_if;
  Block<Read<Int4, Int4>> read_3d_ii;
  Block<Read<Int4, Float4>> read_3d_if;
  Block<Read<Int4, Int4>> read_2d_arr_ii;
  Block<Read<Int4, Float4>> read_2d_arr_if;
  Write<Int4>* write_2d_ii;
  Write<Int4>* write_3d_ii;
  Block<Read<UInt4, Int4>> read_2d_ui;
  Block<Read<UInt4, Float4>> read_2d_uf;
  Block<Read<UInt4, Int4>> read_3d_ui;
  Block<Read<UInt4, Float4>> read_3d_uf;
  Block<Read<UInt4, Int4>> read_2d_arr_ui;
  Block<Read<UInt4, Float4>> read_2d_arr_uf;
  Write<UInt4>* write_2d_ui;
  Write<UInt4>* write_3d_ui;
  ConvertPixel* convert_pixel;
  Block<Read8> read8_2d_ff;
  Write8* write8_2d_fi;
  Write8Array* write8_array_2d_fi;
};

// The slot numbers, for a host that indexes the flat array.
inline constexpr std::size_t slot_size = sizeof(void*);

static_assert(offsetof(ElementTable, read4_2d_ff) / slot_size == 0);
static_assert(offsetof(ElementTable, read4_3d_ff) / slot_size == 256);
static_assert(offsetof(ElementTable, write4_2d_fi) / slot_size == 512);
static_assert(offsetof(ElementTable, read_array_2d_ff) / slot_size == 513);
static_assert(offsetof(ElementTable, write_array_2d_fi) / slot_size == 769);
static_assert(offsetof(ElementTable, read8_2d_ff) / slot_size == 770);
static_assert(offsetof(ElementTable, write8_2d_fi) / slot_size == 1026);
static_assert(sizeof(ElementTable) == 1027 * slot_size);

static_assert(offsetof(TransposedTable, read_1d_ff) / slot_size == 0);
static_assert(offsetof(TransposedTable, read_2d_fi) / slot_size == 256);
static_assert(offsetof(TransposedTable, read_2d_ff) / slot_size == 512);
static_assert(offsetof(TransposedTable, read4_2d_ff) / slot_size == 768);
static_assert(offsetof(TransposedTable, read_3d_fi) / slot_size == 1024);
static_assert(offsetof(TransposedTable, read_3d_ff) / slot_size == 1280);
static_assert(offsetof(TransposedTable, read4_3d_ff) / slot_size == 1536);
static_assert(offsetof(TransposedTable, read_1d_arr_ff) / slot_size == 1792);
static_assert(offsetof(TransposedTable, read_2d_arr_fi) / slot_size == 2048);
static_assert(offsetof(TransposedTable, read_2d_arr_ff) / slot_size == 2304);
static_assert(offsetof(TransposedTable, write_2d_fi) / slot_size == 2560);
static_assert(offsetof(TransposedTable, write4_2d_fi) / slot_size == 2561);
static_assert(offsetof(TransposedTable, write_3d_fi) / slot_size == 2562);
static_assert(offsetof(TransposedTable, read_array_2d_ff) / slot_size == 2563);
static_assert(offsetof(TransposedTable, write_array_2d_fi) / slot_size == 2819);
static_assert(offsetof(TransposedTable, read_2d_ii) / slot_size == 2820);
static_assert(offsetof(TransposedTable, read_2d_if) / slot_size == 3076);
static_assert(offsetof(TransposedTable, read_3d_ii) / slot_size == 3332);
static_assert(offsetof(TransposedTable, read_3d_if) / slot_size == 3588);
static_assert(offsetof(TransposedTable, read_2d_arr_ii) / slot_size == 3844);
static_assert(offsetof(TransposedTable, read_2d_arr_if) / slot_size == 4100);
static_assert(offsetof(TransposedTable, write_2d_ii) / slot_size == 4356);
static_assert(offsetof(TransposedTable, write_3d_ii) / slot_size == 4357);
static_assert(offsetof(TransposedTable, read_2d_ui) / slot_size == 4358);
static_assert(offsetof(TransposedTable, read_2d_uf) / slot_size == 4614);
static_assert(offsetof(TransposedTable, read_3d_ui) / slot_size == 4870);
static_assert(offsetof(TransposedTable, read_3d_uf) / slot_size == 5126);
static_assert(offsetof(TransposedTable, read_2d_arr_ui) / slot_size == 5382);
static_assert(offsetof(TransposedTable, read_2d_arr_uf) / slot_size == 5638);
static_assert(offsetof(TransposedTable, write_2d_ui) / slot_size == 5894);
static_assert(offsetof(TransposedTable, write_3d_ui) / slot_size == 5895);
static_assert(offsetof(TransposedTable, convert_pixel) / slot_size == 5896);
static_assert(offsetof(TransposedTable, read8_2d_ff) / slot_size == 5897);
static_assert(offsetof(TransposedTable, write8_2d_fi) / slot_size == 6153);
static_assert(offsetof(TransposedTable, write8_array_2d_fi) / slot_size == 6154);
static_assert(sizeof(TransposedTable) == 6155 * slot_size);

} // namespace uint16_rgba
