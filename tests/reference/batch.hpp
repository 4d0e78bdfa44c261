// What the batched reads must store. Where the module works out zones ahead, this tests group by
// group, and follows each layout's unit-step kernel pair by pair.
#pragma once

#include "tests/reference/sampling.hpp"

namespace uint16_rgba::test {

struct Expected {
  Colours colours;               // for whole groups
  std::vector<Promise> promises; // for each of them
};

Expected read_array(const Reference& reference, Layout layout, const BatchedRun& run);

} // namespace uint16_rgba::test
