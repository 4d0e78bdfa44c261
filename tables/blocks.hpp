// Fills table blocks at compile time.
#pragma once

#include "tables/traps.hpp"

namespace uint16_rgba::BUILD {

template <class Signature> struct Member {
  Sampler sampler;
  Signature* entry;
};

template <class Signature> Member(Sampler, Signature*) -> Member<Signature>;

template <class Signature, class... Members>
consteval Block<Signature> with_members(Block<Signature> block, Members... members) {
  ((block.slots[members.sampler.index()] = {.entry = members.entry}), ...);
  return block;
}

// The members fill the indices that the trap rule lets through.
template <class Signature, class... Others>
consteval Block<Signature> make_block(BlockKind kind, Member<Signature> first, Others... others) {
  Block<Signature> traps{};
  for (unsigned index = 0; index < 256; ++index)
    traps.slots[index] = {.trap = trap_for(kind, index)};
  return with_members(traps, first, others...);
}

} // namespace uint16_rgba::BUILD
