// The two exported tables of one build.
#pragma once

#include "tables/entry_points.hpp"

namespace uint16_rgba::BUILD {

// The loader fills this section and then makes it read-only. Nothing pads it, so the tables of all
// builds lie back to back in link order.
#define EXPORTED_TABLE [[gnu::visibility("default"), gnu::section(".data.rel.ro.tables")]] extern

// The fields take the entries without a suffix, whose pixels pass through the Element layout. A
// constexpr variable at namespace scope has internal linkage by default, so the extern in
// EXPORTED_TABLE is what lets other objects find the symbol. Its name comes from the label and
// differs for each BUILD_NAME, which keeps the tables of several builds apart in one library.
EXPORTED_TABLE constexpr ElementTable element_table __asm__("__FunctionTable_" BUILD_NAME) = {
    .read4_2d_ff = read4_2d_ff,
    .read4_3d_ff = read4_3d_ff,
    .write4_2d_fi = write4_2d_fi_clamp_none,
    .read_array_2d_ff = read_array_2d_ff,
    .write_array_2d_fi = write_array_2d_fi_clamp_none,
    .read8_2d_ff = read8_2d_ff,
    .write8_2d_fi = write8_2d_fi_clamp_none,
};

// Designated initializers must follow the order in which the struct declares its fields, so the
// mixed order here is not free to be tidied. The language also accepts a missing field and gives
// it its default, so a new field needs its line here. Read fields take whole blocks covering all
// sampler indices, while write fields take single functions, since writes have no sampler to
// choose by.
EXPORTED_TABLE constexpr TransposedTable
    transposed_table __asm__("__FunctionTableTransposed_" BUILD_NAME) = {
        .read_1d_ff = read_1d_ff_transposed,
        .read_2d_fi = read_2d_fi_transposed,
        .read_2d_ff = read_2d_ff_transposed,
        .read4_2d_ff = read4_2d_ff_transposed,
        .read_3d_fi = read_3d_fi_transposed,
        .read_3d_ff = read_3d_ff_transposed,
        .read4_3d_ff = read4_3d_ff_transposed,
        .read_1d_arr_ff = read_1d_arr_ff_transposed,
        .read_2d_arr_fi = read_2d_arr_fi_transposed,
        .read_2d_arr_ff = read_2d_arr_ff_transposed,
        .write_2d_fi = write_2d_fi_clamp_none_transposed,
        .write4_2d_fi = write4_2d_fi_clamp_none_transposed,
        .write_3d_fi = write_3d_fi_clamp_none_transposed,
        .read_array_2d_ff = read_array_2d_ff_transposed,
        .write_array_2d_fi = write_array_2d_fi_clamp_none_transposed,
        .read_2d_ii = read_2d_ii_transposed,
        .read_2d_if = read_2d_if_transposed,
        .read_3d_ii = read_3d_ii_transposed,
        .read_3d_if = read_3d_if_transposed,
        .read_2d_arr_ii = read_2d_arr_ii_transposed,
        .read_2d_arr_if = read_2d_arr_if_transposed,
        .write_2d_ii = write_2d_ii_clamp_none_transposed,
        .write_3d_ii = write_3d_ii_clamp_none_transposed,
        .read_2d_ui = read_2d_ui_transposed,
        .read_2d_uf = read_2d_uf_transposed,
        .read_3d_ui = read_3d_ui_transposed,
        .read_3d_uf = read_3d_uf_transposed,
        .read_2d_arr_ui = read_2d_arr_ui_transposed,
        .read_2d_arr_uf = read_2d_arr_uf_transposed,
        .write_2d_ui = write_2d_ui_clamp_none_transposed,
        .write_3d_ui = write_3d_ui_clamp_none_transposed,
        .convert_pixel = convert_pixel_transposed,
        .read8_2d_ff = read8_2d_ff_transposed,
        .write8_2d_fi = write8_2d_fi_clamp_none_transposed,
        .write8_array_2d_fi = write8_array_2d_fi_clamp_none_transposed,
};

} // namespace uint16_rgba::BUILD
