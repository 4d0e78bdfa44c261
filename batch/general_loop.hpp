// The linear paths on which each work-item has weights of its own. Neither takes the equal-tap
// shortcut along x.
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

  const auto serve_while = [&](auto holds, auto value) {
    for (; cursor.more(); cursor.advance()) {
      const Points at = cursor.points();
      const Taps2d taps = linear_taps<sampler>(image, at.x, at.y);
      if (!holds(taps)) return;
      out.store_group(cursor.group, value(taps));
    }
  };
  const auto gathered = [&](Taps2d t) {
    return blend_all_taps<Gather::all_inside>(image, layout, t);
  };
  if constexpr (sampler.address == clamp) {
    const auto masked = [&](Taps2d t) { return blend_all_taps<Gather::masked>(image, layout, t); };
    serve_while([](Taps2d t) { return all(t.wholly_outside()); }, [](Taps2d) { return Float16{}; });
    serve_while([](Taps2d t) { return any(t.some_outside()); }, masked);
    serve_while([](Taps2d t) { return !any(t.some_outside()); }, gathered);
    serve_while([](Taps2d t) { return !all(t.wholly_outside()); }, masked);
    fill(out, cursor.group, run.groups(), Float16{});
  } else {
    serve_while([](Taps2d) { return true; }, gathered);
  }
}

// For a run that keeps to the rows of `origin`, which lie inside the image.
template <Sampler sampler, class Output>
[[gnu::noinline]] void fixed_row_pair(const ImageDescriptor& __restrict image, Run run, Output out,
                                      Taps origin) {
  using Layout = typename Output::Layout;
  const Layout layout(image);
  const Float4 half_pixel = image.constants->half_pixel;
  const Float4 last = to_float(bounds_of(image, 0).last);
  Cursor cursor(image, run);

  const auto serve_while = [&](auto holds, auto value) {
    for (; cursor.more(); cursor.advance()) {
      const Points at = cursor.points();
      if (!all(holds(at.x))) return;
      out.store_group(cursor.group, value(at));
    }
  };
  const auto unless = [](auto holds) {
    return [=](Float4 x) { return splat(all(holds(x)) ? 0 : -1); };
  };
  const auto inside = [&](Float4 x) { return (x >= half_pixel) & (x - half_pixel <= last); };
  const auto left = [&](Float4 x) { return x <= -half_pixel; };
  const auto right = [&](Float4 x) { return x - half_pixel >= image.extent[0]; };
  const auto border = [](Points) { return Float16{}; };
  const auto read = [&](Points at) { return call_read4<Layout, sampler>(image, at.x, at.y); };

  const Offsets top = whole_row(offset_of(image, 0, origin.lower[1]));
  const Offsets bottom = whole_row(offset_of(image, 0, origin.upper[1]));
  const Float16 weight = layout.spread(splat(origin.weight[1]));
  const auto blender = [&](Points at) {
    return RowBlender<Layout, Gather::all_inside>(image, layout, taps_around(at.x));
  };
  const auto one_row = [&](Points at) { return layout.finish(blender(at)(top)); };
  const auto two_rows = [&](Points at) {
    const auto blend_row = blender(at);
    return layout.finish(lerp(blend_row(top), blend_row(bottom), weight));
  };

  if constexpr (sampler.address == clamp) {
    if (run.step[0] >= 0) serve_while(left, border);
    else serve_while(right, border);
  }
  serve_while(unless(inside), read);
  if (origin.single()[1]) serve_while(inside, one_row);
  else serve_while(inside, two_rows);
  constexpr bool fills_tail = sampler.address == clamp && Output::fills_row_pair_tail;
  serve_while(unless([&](Float4 x) { return fills_tail ? left(x) | right(x) : Int4{}; }), read);
  fill(out, cursor.group, run.groups(), Float16{});
}

} // namespace uint16_rgba::BUILD
