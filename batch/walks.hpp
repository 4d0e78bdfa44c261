// The integer-step walks. Groups inside the image take the origin's fractions; a group that
// straddles an edge takes those of its own rounded coordinates, so the zones show in the results.
#pragma once

#include "batch/kernels.hpp"
#include "batch/track.hpp"
#include "bilinear/read.hpp"

namespace uint16_rgba::BUILD {

template <Sampler sampler, class Output> class Walk {
  using Layout = typename Output::Layout;
  static constexpr bool bordered = sampler.address == clamp;

public:
  Walk(const ImageDescriptor& source, const Run& whole, Output output, const Taps& origin)
      : image(source), run(whole), out(output), weight(origin.weight), x(image, run, origin, 0),
        y(image, run, origin, 1) {}

  // Beyond int32 the taps no longer say where the coordinates are.
  [[nodiscard]] bool is_possible() const {
    return on_both_axes(abs(run.origin) < 0x1p31F) && run.end_position() <= INT32_MAX &&
           x.stays_in_int32() && y.stays_in_int32();
  }

  void serve() {
    if (y.step != 0) direction_walk();
    else if (x.step != 0) row_walk();
    else fill(out, 0, run.groups(), Output::repeated(read_one(run.origin)));
  }

private:
  void row_walk() {
    Rows rows = blended_rows();
    std::int64_t row = y.lower_tap(0);
    const std::int64_t last_row = image.last_index[1];
    // The whole-run border test misses a y just above -0.5, whose only tap rounds to row -1.
    if (bordered && (row + y.spread < 0 || row > last_row)) return out.clear(run.groups());
    if (row < 0) {
      rows = bordered ? Rows::bottom_only : Rows::single;
      row = 0;
    } else if (row + y.spread > last_row) {
      rows = bordered ? Rows::top_only : Rows::single;
      row = last_row;
    }

    edge_zone_until(x.touches());
    straddle_until(x.enters());
    const std::size_t end = inline_end(rows);
    inside_until(lesser(end, x.leaves()), row, rows, x.step);
    if (group < end) edge_finish(row, rows);
    // Just one, even after an early end: the next group's only tap inside is the edge pixel itself.
    straddle_until(lesser(group + 1, x.gone()));
    edge_zone_until(run.groups());
  }

  // Where a row walk stops using the origin's fractions: at the first group that leaves the image,
  // but a layout may stop a blended unit step one group earlier or later.
  [[nodiscard]] std::size_t inline_end(Rows rows) const {
    const std::size_t end = x.leaves();
    if (x.spread == 0 || x.step * x.step != 1 || end <= group) return end;
    return lesser(Output::unit_blend_end(sampler.address, x, rows, group, end), run.groups());
  }

  void direction_walk() {
    if (bordered) edge_zone_until(greater(x.touches(), y.touches()));
    straddle_until(greater(x.enters(), y.enters()));
    inside_until(lesser(x.leaves(), y.leaves()), y.lower_tap(group), blended_rows(), any_stride);
    if (!bordered) return straddle_until(run.groups());

    // Leftwards both axes move, so the second group after the inside run is wholly outside.
    const std::size_t gone = greater(x.gone(), y.gone());
    straddle_until(x.step < 0 ? lesser(group + 1, gone) : gone);
    edge_zone_until(run.groups());
  }

  // The phases. Each serves the groups from `group` up to `end`, if there are any.

  void straddle_until(std::size_t end) {
    for (; group < end; ++group) read_group<sampler>(image, out, group, points());
  }

  // Under clamp_edge every work-item of the zone has the value of the first.
  void edge_zone_until(std::size_t end) {
    if (group >= end) return;
    const Float4 colour = bordered ? Float4{} : read_one(Float4{points().x[0], run.origin[1]});
    fill(out, group, end, Output::repeated(colour));
    group = end;
  }

  void inside_until(std::size_t end, std::int64_t row, Rows rows, std::int64_t kernel_step) {
    const Offset start = offset_of(image, x.lower_tap(group), row);
    const auto stride = std::ptrdiff_t(offset_of(image, x.step, y.step));
    serve_inside(image, out, {group, end, start, stride, rows, weight}, kernel_step);
    group = greater(group, end);
  }

  // One more group with the origin's fractions, although a tap of lane 3 is a column outside.
  void edge_finish(std::int64_t row, Rows rows) {
    const Int4 lower = std::int32_t(x.lower_tap(group)) + std::int32_t(x.step) * Int4{0, 1, 2, 3};
    const Taps taps = address_taps<sampler.address>({lower, lower + 1, splat(weight[0])},
                                                    bounds_of(image, 0).last);
    const RowBlender<Layout, Gather::masked> blend_row(image, Layout(image), taps);
    blend_run(image, out, {group, group + 1, offset_of(image, 0, row), 0, rows, weight},
              [&](Offset start) { return [&, start] { return blend_row(whole_row(start)); }; });
    ++group;
  }

  [[nodiscard]] Rows blended_rows() const { return y.spread != 0 ? Rows::both : Rows::single; }

  [[nodiscard]] Points points() const { return run.points(run.positions(image, group)); }

  [[nodiscard]] Float4 read_one(Float4 c) const {
    return Output::template read_one<sampler>(image, c);
  }

  const ImageDescriptor& image;
  const Run& run;
  const Output out;
  const Float4 weight;
  const Track x, y;
  std::size_t group = 0;
};

} // namespace uint16_rgba::BUILD
