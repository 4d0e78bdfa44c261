// A batched run: work-items on a line, served in whole groups of four.
//
// Every path is a template over an Output, which is a layout's way to store a group together with
// the few rules in which the layouts differ: see element/output.hpp and transposed/output.hpp.
#pragma once

#include "batch/groups.hpp"

namespace uint16_rgba::BUILD {

inline std::size_t lesser(std::size_t a, std::size_t b) { return a < b ? a : b; }
inline std::size_t greater(std::size_t a, std::size_t b) { return a < b ? b : a; }

// The coordinate planes of one group.
struct Points {
  Float4 x, y;
};

struct Run {
  Float4 origin, step;
  std::int32_t first;
  std::uint64_t count;

  [[nodiscard]] std::size_t groups() const { return std::size_t((count + 3) / 4); }

  // Of the last spare lane, as a true integer.
  [[nodiscard]] std::int64_t end_position() const { return first + 4 * std::int64_t(groups()) - 1; }

  // Of the last work-item that the caller asked for. The sum wraps.
  [[nodiscard]] float last_position() const { return float(std::int32_t(first + count - 1)); }

  // Converted afresh, where a Cursor accumulates.
  [[nodiscard]] Float4 positions(const ImageDescriptor& image, std::size_t group) const {
    const auto lane0 = std::uint32_t(first) + std::uint32_t(4 * group);
    return to_float(Int4(lane0 + UInt4(image.constants->lane_ramp)));
  }

  [[nodiscard]] Points points(Float4 positions) const {
    return {origin[0] + step[0] * positions, origin[1] + step[1] * positions};
  }
};

// Goes through a run group by group. From 2^24 on, the accumulated positions lag or stand still,
// but each lane still moves one way only.
class Cursor {
public:
  Cursor(const ImageDescriptor& image, const Run& whole)
      : end(whole.groups()), run(whole), positions(run.positions(image, 0)),
        group_advance(image.constants->group_advance) {}

  [[nodiscard]] bool more() const { return group < end; }
  [[nodiscard]] Points points() const { return run.points(positions); }

  void advance() {
    ++group;
    positions += group_advance;
  }

  std::size_t group = 0, end;

private:
  Run run;
  Float4 positions, group_advance;
};

// Serves groups for as long as `holds` is true of what `locate` makes of their coordinates. Several
// groups are located ahead, because in one pass each group's loads would wait for its addresses.
template <class Output, class Locate, class Holds, class Value>
void serve_while(Cursor& cursor, Output out, Locate locate, Holds holds, Value value) {
  constexpr std::size_t ahead = 16;
  for (std::size_t located = ahead; located == ahead;) {
    // Aligns the whole frame: a 256-bit spill that lay across two pages would halve the speed.
    alignas(32) decltype(locate(Points{})) places[ahead];
    const std::size_t start = cursor.group;
    for (located = 0; located < ahead && cursor.more(); ++located, cursor.advance()) {
      places[located] = locate(cursor.points());
      if (!holds(places[located])) break;
    }
    for (std::size_t i = 0; i < located; ++i) out.store_group(start + i, value(places[i]));
  }
}

// The fraction margin of x and y: what is left of 1 by the rounding error of a sum with `position`.
inline Float4 fraction_margin(const ImageDescriptor& image, float position) {
  const Int4 error = Int4(splat(position * 0x1p-23F)) & image.conversion_constants->abs_mask;
  return image.constants->ones - Float4(error);
}

// For masks over `origin` and `step`, whose lanes 2 and 3 hold junk.
inline bool on_both_axes(Int4 mask) { return (sign_bits(mask) & 3U) == 3U; }
inline bool on_either_axis(Int4 mask) { return (sign_bits(mask) & 3U) != 0; }

template <class Output> void fill(Output out, std::size_t from, std::size_t to, Float16 value) {
  for (std::size_t group = from; group < to; ++group) out.store_group(group, value);
}

// For the groups at the edge of a fast path: one copy of the read serves them all.
template <class Layout, Sampler sampler>
[[gnu::noinline]] Float16 call_read4(const ImageDescriptor& image, Float4 x, Float4 y) {
  return read4<Layout, sampler>(image, x, y);
}

template <Sampler sampler, class Output>
void read_group(const ImageDescriptor& image, Output out, std::size_t group, Points at) {
  out.store_group(group, call_read4<typename Output::Layout, sampler>(image, at.x, at.y));
}

} // namespace uint16_rgba::BUILD
