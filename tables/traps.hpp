// The trap entries, and the rule that picks one for each sampler index that a block does not serve.
#pragma once

#include "rules/axis.hpp"

namespace uint16_rgba::BUILD {

// The label lets every build have its own trap entry under the same local symbol.
#define TRAP_ENTRY(rule)                                                                           \
  static void rule() __asm__("__illegal_sampler_mode__" #rule);                                    \
  static void rule() { __builtin_trap(); }

TRAP_ENTRY(linear_mip_filtering_is_not_a_feature_of_OpenCL_1_0)
TRAP_ENTRY(anisotropic_mip_filtering_is_not_a_feature_of_OpenCL_1_0)
TRAP_ENTRY(unknown_mip_mode)
TRAP_ENTRY(anisotropic_filtering_is_not_a_feature_of_OpenCL_1_0)
TRAP_ENTRY(unknown_filter_mode)
TRAP_ENTRY(unknown_address_mode)
TRAP_ENTRY(clamp_repeat_must_use_normalized_coords)
TRAP_ENTRY(clamp_mirrored_repeat_must_use_normalized_coords)
TRAP_ENTRY(integer_coords_may_not_use_clamp_repeat)
TRAP_ENTRY(integer_coords_may_not_use_clamp_mirrored_repeat)
TRAP_ENTRY(integer_coords_may_not_use_normalized_coords)
TRAP_ENTRY(integer_coords_must_use_nearest_filter_mode)
TRAP_ENTRY(read_imagei_and_read_imageu_must_use_nearest_filter_mode)

enum class BlockKind : std::uint8_t { float_result, integer_result, integer_coordinates };

// The first rule that the index breaks, or null when a block of this kind serves it.
consteval Trap* trap_for(BlockKind kind, unsigned index) {
  const auto address = AddressMode(index & 7U);
  const bool scaled = index & 8U;
  const unsigned filter = index >> 4U & 3U;
  const unsigned mip = index >> 6U;

  if (mip == 1) return linear_mip_filtering_is_not_a_feature_of_OpenCL_1_0;
  if (mip == 2) return anisotropic_mip_filtering_is_not_a_feature_of_OpenCL_1_0;
  if (mip == 3) return unknown_mip_mode;
  if (filter == 2) return anisotropic_filtering_is_not_a_feature_of_OpenCL_1_0;
  if (filter == 3) return unknown_filter_mode;
  if (address > clamp_mirrored_repeat) return unknown_address_mode;

  if (kind == BlockKind::integer_coordinates) {
    if (address == clamp_repeat) return integer_coords_may_not_use_clamp_repeat;
    if (address == clamp_mirrored_repeat) return integer_coords_may_not_use_clamp_mirrored_repeat;
    if (scaled) return integer_coords_may_not_use_normalized_coords;
    return filter == 1 ? integer_coords_must_use_nearest_filter_mode : nullptr;
  }
  if (kind == BlockKind::integer_result && filter == 1)
    return read_imagei_and_read_imageu_must_use_nearest_filter_mode;
  if (scaled) return nullptr;
  if (address == clamp_repeat) return clamp_repeat_must_use_normalized_coords;
  if (address == clamp_mirrored_repeat) return clamp_mirrored_repeat_must_use_normalized_coords;
  return nullptr;
}

} // namespace uint16_rgba::BUILD
