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

  const auto locate = [&](Points at) { return linear_taps<sampler>(image, at.x, at.y); };
  const auto stretch = [&](auto holds, auto value) {
    serve_while(cursor, out, locate, holds, value);
  };
  const auto gathered = [&](const Taps2d& t) {
    return blend_all_taps<Gather::all_inside>(image, layout, t);
  };
  if constexpr (sampler.address == clamp) {
    const auto masked = [&](const Taps2d& t) {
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

// For a run that keeps to the rows of `origin`, which lie inside the image.
template <Sampler sampler, class Output>
[[gnu::noinline]] void fixed_row_pair(const ImageDescriptor& __restrict image, Run run, Output out,
                                      Taps origin) {
  using Layout = typename Output::Layout;
  const Layout layout(image);
  const Float4 half_pixel = image.constants->half_pixel;
  const Int4 last = bounds_of(image, 0).last;
  Cursor cursor(image, run);

  const auto locate = [](Points at) { return taps_around(at.x); };
  const auto inside = [&](const Taps& x) { return !any(x.lower | (x.upper > last)); };
  const auto left = [&] { return cursor.points().x <= -half_pixel; };
  const auto right = [&] { return cursor.points().x - half_pixel >= image.extent[0]; };
  const auto read_until = [&](auto done) {
    for (; cursor.more() && !done(); cursor.advance())
      read_group<sampler>(image, out, cursor.group, cursor.points());
  };

  if constexpr (sampler.address == clamp)
    for (; cursor.more() && all(run.step[0] >= 0 ? left() : right()); cursor.advance())
      out.store_group(cursor.group, Float16{});
  read_until([&] { return inside(locate(cursor.points())); });

  using Blender = RowBlender<Layout, Gather::all_inside>;
  const Lines top = whole_row(offset_of(image, 0, origin.lower[1]));
  const Lines bottom = whole_row(offset_of(image, 0, origin.upper[1]));
  const Float16 weight = layout.spread(splat(origin.weight[1]));
  if (origin.single()[1])
    serve_while(cursor, out, locate, inside,
                [&](const Taps& x) { return layout.finish(Blender(image, layout, x)(top)); });
  else
    serve_while(cursor, out, locate, inside, [&](const Taps& x) {
      const Blender blend_row(image, layout, x);
      return layout.finish(lerp(blend_row(top), blend_row(bottom), weight));
    });

  constexpr bool fills_tail = sampler.address == clamp && Output::fills_row_pair_tail;
  read_until([&] { return fills_tail && all(left() | right()); });
  fill(out, cursor.group, run.groups(), Float16{});
}

} // namespace uint16_rgba::BUILD
