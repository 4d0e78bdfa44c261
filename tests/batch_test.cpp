// Batched reads against the reference. Fractions such as 0.3 with a far `first` do not survive
// rounding, which is what tells a walk's inside run from a straddling group.
#include "tests/reference/batch.hpp"
#include "tests/support/harness.hpp"

#include <algorithm>

namespace uint16_rgba::test {
namespace {

constexpr Sampler nearest_border{unnormalized, nearest, clamp};
constexpr Sampler linear_border{unnormalized, linear, clamp};
constexpr Sampler linear_edge{unnormalized, linear, clamp_edge};

const std::vector<host::Size> sizes{{1, 1}, {3, 2}, {16, 13}, {29, 22}};

class Batch : public EachBuild {
protected:
  // Where no value is promised, the fences are the check.
  void check(const ImageDescriptor& image, Sampler sampler, const BatchedRun& run) {
    for (const Layout layout : both_layouts) {
      Expected expected = read_array({image, sampler, GetParam()}, layout, run);
      const auto breach =
          std::find(expected.promises.begin(), expected.promises.end(), Promise::nothing);
      if (breach - expected.promises.begin() < run.count) return; // the caller's own fault
      const Colours actual = subject.read_array(image, sampler, layout, run);
      for (std::size_t k = 0; k < actual.size(); ++k) {
        // An unpromised lane may decide its group's equal-tap shortcut, and so the sign of a zero.
        const auto* group = &expected.promises[k / 4 * 4];
        const bool mixed = *std::max_element(group, group + 4) != Promise::exact_value;
        if (expected.promises[k] != Promise::exact_value ||
            (mixed && actual[k] == expected.colours[k]))
          expected.colours[k] = actual[k];
      }
      ASSERT_TRUE(same_colours(actual, expected.colours))
          << text(sampler) << text(layout) << text(run);
    }
  }

  // A run of which some work-item is in or near the image, or at times a little further off.
  BatchedRun run_through(const FencedImage& image, Float4 step) {
    BatchedRun run{
        {0, 0, nan, 5}, step, random.pick({0, -7, 1000, -3000, 70000}), random.between(0, 44)};
    const int item = run.first + random.between(0, run.count);
    for (int a = 0; a < 2; ++a) {
      const int size = image.descriptor.last_index[a] + 1;
      const float aim =
          random.one_in(2) ? float(random.between(-1, size)) + 0.3F : random.position(size);
      run.origin[a] =
          aim + (random.one_in(16) ? random.pick({-9.0F, 9.0F}) : 0) - step[a] * float(item);
    }
    return run;
  }

  // The same, with the origin near 0: there it keeps all the bits of its fraction, while the
  // coordinates, many pixels on, lose some.
  BatchedRun walk_through(const FencedImage& image, Float4 step) {
    BatchedRun run = run_through(image, step);
    const int axis = step[0] != 0 ? 0 : 1;
    if (step[axis] == 0 || random.one_in(3)) return run;
    const int shift = int(run.origin[axis] / step[axis]);
    run.first += shift;
    for (int a = 0; a < 2; ++a) run.origin[a] -= step[a] * float(shift);
    run.origin[axis] = std::floor(run.origin[axis]) + random.pick({0.3F, 0.55F, 0.1F, 0.5F});
    return run;
  }

  // Among plain images of some sizes, or among spaced ones.
  template <class MakeRun, class Images = std::vector<host::Size>>
  void check_runs(const Images& among, const std::vector<Sampler>& samplers, int runs,
                  MakeRun make_run) {
    for_each_setting(among, [&](const FencedImage& image) {
      for (const Sampler sampler : samplers)
        for (int i = 0; i < runs && !HasFatalFailure(); ++i)
          check(image.descriptor, sampler, make_run(image, sampler));
    });
  }
};

INSTANTIATE_FOR_EACH_BUILD(Batch);

TEST_P(Batch, EverySamplerOnAnyLine) {
  check_runs(sizes, all_samplers(), 8, [&](const FencedImage& image, Sampler sampler) {
    const auto step = [&] { return random.pick({0.0F, 1.0F, 0.05F, random.real(-2, 2)}); };
    BatchedRun run = run_through(image, Float4{step(), step(), inf, 3});
    if (sampler.coordinates == normalized)
      for (int a = 0; a < 2; ++a)
        run.origin[a] /= image.descriptor.extent[a], run.step[a] /= image.descriptor.extent[a];
    return run;
  });
}

TEST_P(Batch, NearestRows) {
  check_runs(sizes, {nearest_border, {normalized, nearest, clamp}}, 40,
             [&](const FencedImage& image, Sampler) {
               BatchedRun run = walk_through(image, Float4{1, random.pick({0.0F, -0.0F})});
               // Fractions on either side of the margin, and sums that round up to a whole pixel.
               if (random.one_in(2))
                 run.origin[0] =
                     std::ceil(run.origin[0]) - std::ldexp(1.0F, -random.between(15, 24));
               if (random.one_in(8)) run.step[random.between(0, 1)] = nan;
               return run;
             });
}

TEST_P(Batch, RowWalksAndZeroStep) {
  check_runs(sizes, {linear_border, linear_edge}, 100, [&](const FencedImage& image, Sampler) {
    const int step = random.pick({1, -1, 1, -1, 2, -2, random.between(-5, 5)});
    return walk_through(image, Float4{float(step), 0});
  });
}

TEST_P(Batch, DirectionWalks) {
  check_runs(sizes, {linear_border, linear_edge}, 50, [&](const FencedImage& image, Sampler) {
    return walk_through(
        image, Float4{float(random.between(-2, 2)), random.pick({1.0F, -1.0F, 2.0F, -3.0F})});
  });
}

TEST_P(Batch, FixedRowPairAndGeneralLoop) {
  check_runs(sizes, {linear_border, linear_edge}, 40, [&](const FencedImage& image, Sampler) {
    return run_through(image, Float4{random.pick({0.75F, random.real(-3, 3)}),
                                     random.pick({0.0F, random.real(-1, 1)})});
  });
}

TEST_P(Batch, HostileRunsStayInside) {
  std::vector<Sampler> samplers{nearest_border, linear_border, linear_edge};
  for (const Sampler sampler : all_samplers())
    if (sampler.address != clamp_none) samplers.push_back(sampler);
  check_runs({{1, 1}, {16, 13}}, samplers, 20, [&](const FencedImage& image, Sampler) {
    BatchedRun run =
        run_through(image, Float4{random.pick({1.0F, -1.0F, 0.5F}), random.pick({0.0F, 1.0F})});
    for (Float4* vector : {&run.origin, &run.step})
      for (int a = 0; a < 2; ++a)
        if (random.one_in(4)) (*vector)[a] = random.unusual();
    if (random.one_in(3)) {
      run.first = random.pick(
          {INT32_MAX - 2, INT32_MIN, 1 << 26, (1 << 24) - 9, (1 << 23) - 20, -(1 << 25)});
      if (random.one_in(2)) run.origin[0] = 2 - run.step[0] * float(run.first);
    }
    return run;
  });
}

TEST_P(Batch, LongestAxes) {
  check_runs({{1 << 24, 2}, {(1 << 23) + 3, 2}, {2, 1 << 23}},
             {nearest_border, linear_border, linear_edge, {unnormalized, linear, clamp_none}}, 60,
             [&](const FencedImage& image, Sampler) {
               const bool wide = image.size.width > 2;
               const float along = random.pick({1.0F, 1.0F, -1.0F, 2.0F, 0.75F});
               BatchedRun run = run_through(image, wide ? Float4{along, 0} : Float4{0, along});
               return run;
             });
}

// Rows from 2 GiB to 4 GiB apart, some beyond 4 GiB, on every path of every sampler.
TEST_P(Batch, RowsPast4GiB) {
  if (sizeof(void*) < 8) GTEST_SKIP() << "the 32-bit platform reads only the low half of a pitch";
  const std::vector<Spacing> far_rows{{{16, 5}, 0x8000'3000, 0}, {{7, 3}, 0xFFFF'F000, 0}};
  check_runs(far_rows, all_samplers(), 30, [&](const FencedImage& image, Sampler sampler) {
    // Row walks, a standing run, direction walks, the fixed row pair and the general loop.
    const Float4 whole = random.pick({Float4{1, 0}, Float4{-1, 0}, Float4{2, 0}, Float4{0, 0},
                                      Float4{1, 1}, Float4{-2, 1}, Float4{0, -1}});
    const Float4 part = random.pick({Float4{0.75F, 0}, Float4{random.real(-3, 3), 0},
                                     Float4{random.real(-3, 3), random.real(-1, 1)}});
    BatchedRun run = random.one_in(2) ? walk_through(image, whole) : run_through(image, part);
    if (sampler.coordinates == normalized)
      for (int a = 0; a < 2; ++a)
        run.origin[a] /= image.descriptor.extent[a], run.step[a] /= image.descriptor.extent[a];
    return run;
  });
}

TEST_P(Batch, SpareLanesUnderClampNoneLoadNothingOutside) {
  for_each_setting({{7, 6}}, [&](const FencedImage& image) {
    for (const FilterMode filter : {nearest, linear})
      for (int count = 1; count <= 6; ++count)
        for (const Float4 step : {Float4{1, 0}, Float4{-1, 0}, Float4{0, 1}, Float4{0, -1}}) {
          const Float4 end = step[0] + step[1] > 0 ? Float4{6.5F, 5.5F} : Float4{0.5F, 0.5F};
          check(image.descriptor, {unnormalized, filter, clamp_none},
                {end, step, 1 - count, count});
        }
  });
}

TEST_P(Batch, RowJustAboveTheBorderIsAllBorder) {
  const FencedImage image({16, 2}, Fence::before_each_row);
  for (const Layout layout : both_layouts)
    for (const float step : {1.0F, -1.0F, 3.0F}) {
      const BatchedRun run{{8.25F, std::nextafter(-0.5F, 0.0F)}, {step, 0}, -4, 12};
      EXPECT_TRUE(same_colours(subject.read_array(image.descriptor, linear_border, layout, run),
                               Colours(12)));
    }
}

TEST_P(Batch, EmptyRunNeedsNoImage) {
  for (const Sampler sampler : all_samplers())
    EXPECT_EQ(subject.element.read_array_2d_ff[sampler](nullptr, 0, 0, nullptr, Float4{}, Float4{}),
              0);
}

// Worked by hand, so that the module and the reference cannot be wrong together.
TEST_P(Batch, KnownRuns) {
  std::vector<std::array<std::uint16_t, 4>> pixels(2048);
  for (std::uint16_t x = 0; x < 2048; ++x) pixels[x] = {x, std::uint16_t(x % 2 * 16384)};

  const auto channel = [&](Sampler sampler, Layout layout, const BatchedRun& run, int c,
                           int width = 2048) {
    const ImageDescriptor image = host::describe(pixels.data(), {width});
    std::vector<float> values;
    for (const Colour colour : subject.read_array(image, sampler, layout, run))
      values.push_back(colour[c]);
    return values;
  };
  using Values = std::vector<float>;
  for (const Layout layout : both_layouts) {
    // The copy keeps to neighbouring pixels, where the rounded coordinates would skip pixel 8.
    EXPECT_EQ(channel(nearest_border, layout, {{8 - 0x1p-21F, 0.5F}, {1, 0}, 0, 4}, 0),
              (Values{7, 8, 9, 10}));
    // Not so when the last of them rounds out of the row: that group straddles the edge.
    EXPECT_EQ(channel(nearest_border, layout, {{8 - 0x1p-21F, 0.5F}, {1, 0}, 0, 4}, 0, 11),
              (Values{7, 9, 10, 0}));
    // The transposed layout reaches the straddling group by adding to x, and so rounds twice.
    const Values tail =
        channel(nearest_border, layout, {{1 - 0x1p-15F - 0x1p-20F, 0.5F}, {1, 0}, 507, 8}, 0, 514);
    EXPECT_EQ(tail, layout == Layout::element ? (Values{507, 508, 509, 510, 511, 512, 513, 0})
                                              : (Values{507, 508, 509, 510, 511, 513, 0, 0}));
    // The walk keeps the origin's fraction, which 1024.5 and beyond have lost.
    EXPECT_EQ(channel(linear_edge, layout, {{1023.5F - 0x1p-14F, 0.5F}, {1, 0}, 0, 2}, 1),
              (Values{16383, 1, 16383, 1}));
    // Positions stand still at 2^26.
    EXPECT_EQ(channel({unnormalized, nearest, clamp_edge}, layout,
                      {{8 - 0x1p26F, 0}, {1, 0}, 1 << 26, 8}, 0),
              Values(8, 8));
    // The origin is capped at 2^30 before the step applies.
    EXPECT_EQ(channel(linear_edge, layout, {{0x3p30F, 0.5F}, {-0x1p30F, 0.5F}, 0, 2}, 0),
              (Values{2047, 0, 0, 0}));
    EXPECT_EQ(channel(nearest_border, layout, {{1.5F, 0.5F}, {1, nan}, 0, 4}, 0),
              layout == Layout::element ? (Values{1, 2, 3, 4}) : Values(4));
  }
}

} // namespace
} // namespace uint16_rgba::test
