// The macros that give entry points their long names. They hold no logic: each entry point is one
// call of a template.
#pragma once

#include "tables/blocks.hpp"

// Defines `name`, whose local symbol is __<name>_uint16_rgba_<build>.
#define ENTRY_POINT(Result, name, parameters, ...)                                                 \
  static Result name parameters __asm__("__" #name "_uint16_rgba_" BUILD_NAME);                    \
  static Result name parameters { return __VA_ARGS__; }

// The samplers of each BlockKind, as X(the words in its name, the sampler, ...).
#define SAMPLER(X, coordinates, filter, address, ...)                                              \
  X(coordinates##_##filter##_##address, (Sampler{coordinates, filter, address}), __VA_ARGS__)

#define SAMPLERS_WITH_FILTER(X, filter, ...)                                                       \
  SAMPLER(X, unnormalized, filter, clamp_none, __VA_ARGS__)                                        \
  SAMPLER(X, unnormalized, filter, clamp, __VA_ARGS__)                                             \
  SAMPLER(X, unnormalized, filter, clamp_edge, __VA_ARGS__)                                        \
  SAMPLER(X, normalized, filter, clamp_none, __VA_ARGS__)                                          \
  SAMPLER(X, normalized, filter, clamp, __VA_ARGS__)                                               \
  SAMPLER(X, normalized, filter, clamp_edge, __VA_ARGS__)                                          \
  SAMPLER(X, normalized, filter, clamp_repeat, __VA_ARGS__)                                        \
  SAMPLER(X, normalized, filter, clamp_mirrored_repeat, __VA_ARGS__)

#define SAMPLERS_float_result(X, ...)                                                              \
  SAMPLERS_WITH_FILTER(X, nearest, __VA_ARGS__)                                                    \
  SAMPLERS_WITH_FILTER(X, linear, __VA_ARGS__)

#define SAMPLERS_integer_result(X, ...) SAMPLERS_WITH_FILTER(X, nearest, __VA_ARGS__)

#define SAMPLERS_integer_coordinates(X, ...)                                                       \
  X(clamp_none, (Sampler{unnormalized, nearest, clamp_none}), __VA_ARGS__)                         \
  X(clamp, (Sampler{unnormalized, nearest, clamp}), __VA_ARGS__)                                   \
  X(clamp_edge, (Sampler{unnormalized, nearest, clamp_edge}), __VA_ARGS__)

// clang-format off
#define DEFINE_MEMBER(words, sampler, family, suffix, DEFINE, ...) \
  DEFINE(family##_##words##suffix, sampler, __VA_ARGS__)

#define LIST_MEMBER(words, sampler, family, suffix) , Member{sampler, family##_##words##suffix}

// Defines <family>_<sampler words><suffix> for each sampler of the kind, by DEFINE(name, sampler,
// ...), and the block <family><suffix> that holds them. The suffix is empty or _transposed.
#define READ_BLOCK(family, suffix, kind, DEFINE, ...) \
  SAMPLERS_##kind(DEFINE_MEMBER, family, suffix, DEFINE, __VA_ARGS__) \
  constexpr auto family##suffix = \
      make_block(BlockKind::kind SAMPLERS_##kind(LIST_MEMBER, family, suffix));
// clang-format on
