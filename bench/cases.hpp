// What the benchmark measures.
#pragma once

#include "host/host.hpp"

#include <functional>
#include <string>
#include <vector>

namespace uint16_rgba::bench {

struct Case {
  std::string name;
  int pixels; // in one call of `body`
  std::function<void()> body;
  std::string yardstick; // the widening case that works on as much memory
  bool bilinear = false; // so that the scalar sampler compares
};

inline constexpr const char* scalar_sampler = "scalar sampler, scattered";

// The same names in the same order for every build.
std::vector<Case> cases_for(host::Build build, host::Tables tables);

} // namespace uint16_rgba::bench
