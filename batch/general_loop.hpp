// The general loop: every work-item blends all four of its taps, with weights of its own.
#pragma once

#include "batch/run.hpp"

namespace uint16_rgba::BUILD {

template <Gather path, class Layout>
Float16 blend_all_taps(const ImageDescriptor& image, Layout layout, const Taps2d& taps) {
  const RowBlender<Layout, path> blend_row(image, layout, taps.x);
  return layout.finish(lerp(blend_row(rows(image, taps.y.lower)),
                            blend_row(rows(image, taps.y.upper)), layout.spread(taps.y.weight)));
}

// Under clamp the run goes through five stretches, and never back: a line meets the image once.
template <Sampler sampler, class Output>
[[gnu::noinline]] void general_loop(const ImageDescriptor& __restrict image, Run run, Output out) {
  using Layout = typename Output::Layout;
  const Layout layout(image);
  Cursor cursor(image, run);

  const auto locate = [&](Points at) { return linear_taps<sampler>(image, at.x, at.y); };
  const auto stretch = [&](auto holds, auto value) {
    serve_while(cursor, out, locate, holds, value);
  };
  const auto gathered = [&](const Taps2d& t) {
    return blend_all_taps<Gather::all_inside>(image, layout, t);
  };
  if constexpr (sampler.address == clamp) {
    // By force: the SSE3 build finds it too big to inline in both of its stretches.
    const auto masked = [&](const Taps2d& t) __attribute__((always_inline)) {
      return blend_all_taps<Gather::masked>(image, layout, t);
    };
    stretch([](Taps2d t) { return all(t.wholly_outside()); }, [](Taps2d) { return Float16{}; });
    stretch([](Taps2d t) { return any(t.some_outside()); }, masked);
    stretch([](Taps2d t) { return !any(t.some_outside()); }, gathered);
    stretch([](Taps2d t) { return !all(t.wholly_outside()); }, masked);
    fill(out, cursor.group, run.groups(), Float16{});
  } else {
    stretch([](Taps2d) { return true; }, gathered);
  }
}

} // namespace uint16_rgba::BUILD
