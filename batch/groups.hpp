// A group of four work-items under either filter, and eight work-items as two independent groups.
#pragma once

#include "bilinear/read4.hpp"
#include "nearest/read4.hpp"
#include "trilinear/read4.hpp"

namespace uint16_rgba::BUILD {

// Takes the x and y planes, or x, y and z.
template <class Layout, Sampler sampler, class... Planes>
Float16 read4(const ImageDescriptor& image, Planes... planes) {
  if constexpr (sampler.filter == nearest) return read4_nearest<Layout, sampler>(image, planes...);
  else return read4_linear<Layout, sampler>(image, planes...);
}

inline ResultBuffer result_buffer(Element /*layout*/, Float16 low, Float16 high) {
  return {{quad<0>(low), quad<1>(low), quad<2>(low), quad<3>(low), //
           quad<0>(high), quad<1>(high), quad<2>(high), quad<3>(high)}};
}

inline ResultBuffer result_buffer(Transposed /*layout*/, Float16 low, Float16 high) {
  return {{quad<0>(low), quad<0>(high), quad<1>(low), quad<1>(high), //
           quad<2>(low), quad<2>(high), quad<3>(low), quad<3>(high)}};
}

template <class Layout, Sampler sampler>
ResultBuffer read8(const ImageDescriptor& image, Float8 x, Float8 y) {
  const Float16 low = read4<Layout, sampler>(image, quad<0>(x), quad<0>(y));
  const Float16 high = read4<Layout, sampler>(image, quad<1>(x), quad<1>(y));
  // The buffer may overlap the image, so no store may come before this point.
  __atomic_signal_fence(__ATOMIC_SEQ_CST);
  return result_buffer(Layout(image), low, high);
}

} // namespace uint16_rgba::BUILD
