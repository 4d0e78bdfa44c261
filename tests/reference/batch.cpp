/*
 * Predicts the colours and promises of a whole run, four work-items at a time, and leaves the
 * arithmetic of single pixels to Reference. read_array picks a path by the sampler's index, and
 * each path appends groups to one Expected until the count, rounded up to a multiple of four, is
 * served. The number of stored colours doubles as the cursor: at(), lane(), before() and past()
 * all derive the next group from it, so an append moves them all. The integer-step walks also need
 * the taps of the origin, which linear_run sets before it chooses among them.
 */
#include "tests/reference/batch.hpp"

#include <algorithm>
#include <cmath>

namespace uint16_rgba::test {
namespace {

using Index = std::int64_t;

template <class Test> int count_lanes(Float4 v, Test test) {
  return test(v[0]) + test(v[1]) + test(v[2]) + test(v[3]);
}

// The largest fraction allowed beside a position, which shrinks as floats grow coarser: 0.5 at
// 2^22, and 0 at 2^23, where not even a fraction of 0 is below it.
float margin(Index position) { return 1 - std::abs(float(std::int32_t(position))) * 0x1p-23F; }

// Serves a run by appending one group after another.
struct Model {
  const Reference& reference;
  const bool planes;
  // A copy, because linear_run overwrites the origin.
  BatchedRun run;
  const ImageDescriptor& image = reference.image;
  const bool bordered = reference.sampler.address == clamp;
  // Rounds up, so 5 work-items give 2 groups and 8 colours. The initialiser reads `run`, which
  // must stay declared above it.
  const int groups = (run.count + 3) / 4;
  Expected expected{};

  [[nodiscard]] int g() const { return int(expected.colours.size() / 4); }
  [[nodiscard]] bool more() const { return g() < groups; }
  [[nodiscard]] Layout layout() const { return planes ? Layout::transposed : Layout::element; }

  // Accumulated positions start at float(first + i) and add 4 once per group; the others convert
  // the integer afresh. Both give 9 for lane 1 of group 2 from 0 on, but beyond 2^24 the repeated
  // additions can round differently.
  [[nodiscard]] Group at(bool accumulated) const {
    Group group{};
    for (int i = 0; i < 4; ++i) {
      auto p = float(std::int32_t(Index{run.first} + i + (accumulated ? 0 : 4 * g())));
      for (int n = 0; accumulated && n < g(); ++n) p += 4;
      for (int axis = 0; axis < 2; ++axis) group[axis][i] = run.origin[axis] + run.step[axis] * p;
    }
    return group;
  }

  // Marks the new colours as exact; note_promises may weaken that afterwards.
  template <class Lane> void add(Lane lane) {
    Colours group;
    for (int i = 0; i < 4; ++i) group.push_back(lane(i)); // before g() moves on
    expected.colours.insert(expected.colours.end(), group.begin(), group.end());
    expected.promises.resize(expected.colours.size(), Promise::exact_value);
  }

  void add_colour(Colour colour = {}) {
    add([&](int) { return colour; });
  }

  void fill_rest(Colour colour = {}) {
    while (more()) add_colour(colour);
  }

  // Must follow add(): g() then counts the new group, which starts at 4 * (g() - 1). The greater
  // enumerator is the weaker promise, so the worse axis decides.
  void note_promises(Group group) {
    for (int i = 0; i < 4; ++i)
      expected.promises[4 * (g() - 1) + i] =
          std::max(reference.promise(group[0][i], 0), reference.promise(group[1][i], 1));
  }

  void add_read4(Group group) {
    const Colours colours = reference.read4(layout(), Shape::image_2d, group);
    add([&](int i) { return colours[i]; });
    note_promises(group);
  }

  void plain_loop() {
    while (more()) add_read4(at(true));
  }

  // ---- Nearest under clamp ----

  void nearest_border() {
    const auto matches = [&](float v, float wanted) {
      return v == wanted || (!planes && std::isnan(v));
    };
    const float x = run.origin[0], y = run.origin[1];
    // The short cut needs a step of one pixel along x, a fraction of x below the margin, and
    // positions that floats hold exactly: the last one, first + 4 * groups - 1, may be 2^24 at
    // most.
    if (!matches(run.step[0], 1) || !matches(run.step[1], 0) ||
        x - std::floor(x) >= margin(run.count - 1) || run.first < -(1 << 24) ||
        Index{run.first} + Index{4} * groups > (1 << 24) + 1)
      return plain_loop();
    if (y >= 0 && y < image.extent[1]) nearest_row();
    fill_rest();
  }

  void nearest_row() {
    const bool in_pixels = reference.sampler.coordinates == unnormalized;
    const Float4 y = Float4{} + run.origin[1];
    const auto not_left = [](float c) { return c >= 0; };
    const auto inside = [&](float c) { return reference.nearest_index(c, 0) >= 0; };
    Float4 x = at(true)[0];
    // To be called after the n groups are added, as at(true) then yields the next one. Planes in
    // pixels add to the previous x instead, which can round differently.
    const auto move = [&](int n) { x = planes && in_pixels ? x + float(4 * n) : at(true)[0]; };

    for (; more() && count_lanes(x, not_left) == 0; move(1)) add_colour();
    if (more() && count_lanes(x, not_left) < 4) add_read4({x, y}), move(1);
    if (in_pixels && inside(x[0])) {
      // This bound can be tighter than the column test. With extent 8 and x 0.75 it is int(7.75 *
      // 0.25) = 1, so planes stop after columns 0 to 3 although 4 to 7 would fit, and add_read4
      // serves those.
      const int full_groups = int((image.extent[0] + 0.5F - x[0]) * 0.25F);
      int copied = 0;
      for (auto column = Index(x[0]); more() && column + 3 <= image.last_index[0];
           column += 4, ++copied) {
        if (planes ? copied == full_groups : count_lanes(at(true)[0], inside) < 4) break;
        add([&](int i) { return reference.pixel(column + i, Index(y[0])); });
      }
      move(copied);
    }
    if (more()) add_read4({x, y});
  }

  // ---- Unnormalized linear under clamp and clamp_edge ----

  Axis origin[2]{};

  void linear_run() {
    const Index last = Index{run.first} + run.count - 1;
    bool passes[2]{};
    for (int a = 0; a < 2; ++a) {
      // The negated comparison turns NaN into 2^30 as well.
      if (!bordered && !(run.origin[a] < 0x1p30F)) run.origin[a] = 0x1p30F;
      const float o = run.origin[a], step = run.step[a];
      const float start = o + step * float(run.first), end = o + step * float(std::int32_t(last));
      // At -0.5 both taps are -1, and at extent + 0.5 both equal the extent. If even the nearest
      // end of the run is that far out, no work-item touches a pixel.
      if (bordered && ((start > end ? start : end) <= -0.5F ||
                       image.extent[a] <= (start < end ? start : end) - 0.5F))
        return fill_rest();
      origin[a] = reference.taps_around(o);
      // A whole step leaves the weight the same for every work-item, so the taps can move as
      // integers. The margin is taken at the last position.
      passes[a] = step >= -0x1p31F && step < 0x1p31F && step == std::floor(step) &&
                  origin[a].weight < margin(last);
    }
    // Any step along y takes direction_walk. With both steps 0 all work-items read the same point,
    // so a single read fills the run.
    if (passes[0] && passes[1] && fits_int32(0) && fits_int32(1)) {
      if (run.step[1] != 0) direction_walk();
      else if (run.step[0] != 0) row_walk();
      else fill_rest(reference.read(Shape::image_2d, run.origin));
    } else if (!passes[0] && passes[1] && run.step[1] == 0 &&
               reference.inside(origin[1].lower, 1) && reference.inside(origin[1].upper, 1)) {
      fixed_row_pair();
    } else {
      general_loop();
    }
  }

  // Taps move in one direction, so checking the first and last item covers the run. The strict
  // bounds leave room for the upper tap, which may be lower + 1.
  [[nodiscard]] bool fits_int32(int a) const {
    const auto fits = [](Index i) { return i > INT32_MIN && i < INT32_MAX; };
    return std::abs(run.origin[a]) < 0x1p31F &&
           Index{run.first} + Index{4} * groups - 1 <= INT32_MAX && fits(tap(a, 0).lower) &&
           fits(tap(a, 4 * groups - 1).lower);
  }

  void add_blended(bool blend_y) {
    const Group group = at(true);
    add([&](int i) {
      return reference.bilinear(reference.linear_axis(group[0][i], 0),
                                reference.linear_axis(group[1][i], 1), 0, true, blend_y);
    });
    note_promises(group);
  }

  // How many work-items of the group have no tap inside, and how many have all four.
  [[nodiscard]] std::pair<int, int> census() const {
    const Group group = at(true);
    std::pair<int, int> found;
    for (int i = 0; i < 4; ++i) {
      int taps = 1;
      for (int a = 0; a < 2; ++a) {
        const Axis axis = reference.linear_axis(group[a][i], a);
        // The product is 0, 1, 2 or 4: one column and two rows inside give 2, which neither count
        // includes. Equal taps count twice.
        taps *= reference.inside(axis.lower, a) + reference.inside(axis.upper, a);
      }
      found.first += taps == 0;
      found.second += taps == 4;
    }
    return found;
  }

  // Border, entry, then everything up to the exit. A run that never has a group fully inside stays
  // in the second loop to its end. Under clamp_edge the taps are already clamped, so the third
  // loop serves it all.
  void general_loop() {
    while (more() && census().first == 4) add_colour();
    while (more() && census().second < 4) add_blended(true);
    while (more() && census().first < 4) add_blended(true);
    fill_rest();
  }

  // The rows are fixed and inside, so x alone decides the phase. NaN fails each test and therefore
  // goes through add_read4. Only planes under clamp stop early on the way out; otherwise the last
  // loop runs to the end.
  void fixed_row_pair() {
    const auto all_x = [&](auto test) { return count_lanes(at(true)[0], test) == 4; };
    const auto left = [](float x) { return x <= -0.5F; };
    const auto right = [&](float x) { return x - 0.5F >= image.extent[0]; };
    const auto inside = [&](float x) {
      return x >= 0.5F && x - 0.5F <= float(image.last_index[0]);
    };
    while (bordered && more() && (run.step[0] >= 0 ? all_x(left) : all_x(right))) add_colour();
    while (more() && !all_x(inside)) add_read4(at(true));
    while (more() && all_x(inside)) add_blended(origin[1].weight != 0);
    while (more() && !(bordered && planes && (all_x(left) || all_x(right)))) add_read4(at(true));
    fill_rest();
  }

  // ---- Integer-step walks ----

  [[nodiscard]] Axis tap(int a, Index item) const {
    // Worked out in 64 bits and not yet clamped: step -2, first 3 and item 1 move a lower tap of
    // 20 to 12.
    const Index moved = Index(run.step[a]) * (run.first + item);
    return {origin[a].lower + moved, origin[a].upper + moved, origin[a].weight};
  }

  [[nodiscard]] Axis lane(int a, int i) const { return tap(a, Index{4} * g() + i); }

  // Whether the nearer or further end of the group lies beyond the edge it enters or leaves by.
  [[nodiscard]] bool before(int a, int i) const {
    // With i = 3 the whole group is outside; with i = 0 at least its first work-item has a tap
    // outside.
    const Axis t = lane(a, i);
    return run.step[a] < 0 ? (i == 0 ? t.upper : t.lower) > image.last_index[a]
                           : (i == 0 ? t.lower : t.upper) < 0;
  }
  // Here the roles swap: i = 0 means that the whole group is beyond, i = 3 that its last work-item
  // touches the outside.
  [[nodiscard]] bool past(int a, int i) const {
    const Axis t = lane(a, i);
    return run.step[a] < 0 ? (i == 0 ? t.upper : t.lower) < 0
                           : (i == 0 ? t.lower : t.upper) > image.last_index[a];
  }

  void add_inline() {
    const bool sliding = run.step[1] == 0 && std::abs(run.step[0]) == 1;
    const auto difference = planes || sliding ? Difference::of_floats : Difference::of_integers;
    add([&](int i) {
      Axis x = lane(0, i), y = lane(1, i);
      // Decided before clamping, so two taps clamped to one column are still blended.
      const bool blend_x = x.lower != x.upper;
      if (!bordered)
        for (auto [index, a] :
             {std::pair{&x.lower, 0}, {&x.upper, 0}, {&y.lower, 1}, {&y.upper, 1}})
          *index = std::clamp<Index>(*index, 0, image.last_index[a]);
      Colour top = reference.bilinear(x, y, 0, blend_x, false, difference);
      if (y.lower == y.upper) return top;
      if (reference.inside(y.upper, 1))
        return lerp(y.lower < 0 ? Colour{} : top,
                    reference.bilinear(x, {y.upper, 0, 0}, 0, blend_x, false, difference),
                    y.weight);
      // The row below is missing, so the colour fades towards zero. Negating after the product,
      // unlike lerp, can round differently in a directed mode.
      for (float& channel : top) channel -= y.weight * channel;
      return top;
    });
  }

  // Valid for a group wholly beyond an edge, where clamping gives all its lanes the same column.
  [[nodiscard]] Colour edge_colour() const {
    return bordered ? Colour{}
                    : reference.read(Shape::image_2d, Float4{at(false)[0][0], run.origin[1]});
  }

  void row_walk() {
    if (bordered && !reference.inside(origin[1].lower, 1) && !reference.inside(origin[1].upper, 1))
      return fill_rest();
    for (const Colour colour = edge_colour(); more() && before(0, 3);) add_colour(colour);
    if (more() && before(0, 0)) add_read4(at(false));
    if (more() && !past(0, 3)) row_kernel();
    if (more() && !past(0, 0)) add_read4(at(false));
    fill_rest(edge_colour());
  }

  void row_kernel() {
    const auto column = [&] { return lane(0, 0).lower; };
    const auto add_pair = [&] { add_inline(), add_inline(); };
    const bool blended = origin[0].weight != 0;
    // Tells whether the unit-step loops also take the group across the far edge. With last index 7
    // and step 1, column 4 is still served: its final upper tap is 8, which past(0, 3) would
    // refuse.
    const bool finishes = planes && blended && !(bordered && origin[1].upper > image.last_index[1]);
    if (finishes && run.step[0] == 1) {
      while (more() && column() + 3 <= image.last_index[0]) add_inline();
    } else if (finishes && run.step[0] == -1) {
      while (g() + 3 <= groups && column() >= 10) add_pair();
      if (g() + 1 < groups && column() >= 7) add_inline();
      // Always has a group to serve, since the pairs leave at least one and the single group above
      // does too. A pair from column 10 takes lower taps 10 to 3, which leaves 2 to -1 for this
      // one.
      add_inline();
    } else if (!planes && blended && run.step[0] == -1) {
      while (g() + 2 <= groups && column() >= 7) add_pair();
      // Column 3 puts the last lower tap at 0. Under clamp_edge that group is left to add_read4 in
      // row_walk.
      if (more() && column() >= (bordered ? 3 : 4)) add_inline();
    } else {
      while (more() && !past(0, 3)) add_inline();
    }
  }

  void direction_walk() {
    while (bordered && more() && before(1, 3)) add_colour();
    while (bordered && more() && before(0, 3)) add_colour();
    while (more() && (before(0, 0) || before(1, 0))) add_read4(at(false));
    while (more() && !past(0, 3) && !past(1, 3)) add_inline();
    // Under clamp the reads go on until the group is past both axes; without a border they last to
    // the end of the run.
    while (more() && !(bordered && past(0, 0) && past(1, 0))) {
      add_read4(at(false));
      if (bordered && run.step[0] < 0) break;
    }
    fill_rest();
  }
};

} // namespace

Expected read_array(const Reference& reference, Layout layout, const BatchedRun& run) {
  Model model{reference, layout == Layout::transposed, run};
  const unsigned index = reference.sampler.index();
  if (index == 1 || index == 9) model.nearest_border();
  else if (index == 17 || index == 18) model.linear_run();
  else model.plain_loop();
  return model.expected;
}

} // namespace uint16_rgba::test
