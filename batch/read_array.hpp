// The batched reads: one path is chosen for the whole run.
#pragma once

#include "batch/general_loop.hpp"
#include "batch/nearest_border.hpp"
#include "batch/row_pair.hpp"
#include "batch/walks.hpp"

namespace uint16_rgba::BUILD {

// The whole-run border test: both ends lie beyond the same edge. With a NaN the last end decides.
inline bool misses_image(const ImageDescriptor& image, const Run& run) {
  const Float4 half_pixel = image.constants->half_pixel;
  const Float4 first = run.origin + run.step * float(run.first);
  const Float4 last = run.origin + run.step * run.last_position();
  const Int4 before = max(first, last) <= -half_pixel;
  const Int4 beyond = image.extent <= min(first, last) - half_pixel;
  return on_either_axis(before | beyond);
}

// The axes with a whole step and with an origin whose fraction stays within the margin.
inline Int4 passing_axes(const ImageDescriptor& image, const Run& run) {
  const Int4 integral = to_float(round_in_mode(run.step)) == run.step;
  const Float4 test_fraction = fraction(run.origin - image.constants->half_pixel);
  return integral & (test_fraction < fraction_margin(image, run.last_position()));
}

template <Sampler sampler, class Output>
void read_linear_run(const ImageDescriptor& image, Run run, Output out) {
  if constexpr (sampler.address == clamp_edge) run.origin = min(run.origin, splat(0x1p30F));
  else if (misses_image(image, run)) return out.clear(run.groups());

  const Int4 passing = passing_axes(image, run);
  const Taps origin = taps_around(run.origin);
  if (on_both_axes(passing)) {
    Walk<sampler, Output> walk(image, run, out, origin);
    if (walk.is_possible()) return walk.serve();
  } else if (passing[1] && run.step[1] == 0 && origin.lower[1] >= 0 &&
             origin.upper[1] <= image.last_index[1]) {
    return fixed_row_pair<sampler>(image, run, out, origin);
  }
  general_loop<sampler>(image, run, out);
}

template <Sampler sampler, class Output>
std::int32_t read_array(const ImageDescriptor* image, const Run& run, Output out) {
  if (run.groups() == 0) return 0;
  if constexpr (sampler.filter == nearest && sampler.address == clamp)
    read_nearest_border<sampler>(*image, run, out);
  else if constexpr (sampler.filter == linear && sampler.coordinates == unnormalized &&
                     sampler.address != clamp_none)
    read_linear_run<sampler>(*image, run, out);
  else plain_loop<sampler>(*image, run, out);
  return 0;
}

} // namespace uint16_rgba::BUILD
