// Reads for eight work-items: two independent groups of four.
#pragma once

#include "nearest/read4.hpp"

namespace uint16_rgba::BUILD {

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
  const Float16 low = read4_nearest<Layout, sampler>(image, quad<0>(x), quad<0>(y));
  const Float16 high = read4_nearest<Layout, sampler>(image, quad<1>(x), quad<1>(y));
  __asm__ volatile("" ::: "memory"); // The buffer may overlap the image: no store before here.
  return result_buffer(Layout(image), low, high);
}

} // namespace uint16_rgba::BUILD
