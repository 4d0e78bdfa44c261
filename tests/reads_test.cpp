// Reads for one, four and eight work-items against the reference.
#include "tests/reference/sampling.hpp"
#include "tests/support/harness.hpp"

#include <bit>

namespace uint16_rgba::test {
namespace {

using Reads = EachBuild;
INSTANTIATE_FOR_EACH_BUILD(Reads);

const std::vector<host::Size> sizes{{1, 1, 1}, {2, 3, 2}, {16, 8, 4}, {13, 5, 3}};

// The longest axes that a descriptor holds, where single precision no longer has halves.
const std::vector<host::Size> giant_sizes{
    {1 << 24, 1, 1}, {(1 << 23) + 2, 1, 1}, {1, 1 << 24, 1}, {1, 1, 1 << 24}};

// Draws coordinates that keep the caller's contract, and remembers the least that they promise.
struct Coordinates {
  const Reference& reference;
  Random& random;
  Promise promise = Promise::exact_value;

  // Turns a position in pixels into the sampler's own coordinates. Under the repeating modes,
  // which the comparison takes to come last in the enumeration, a whole number of periods may be
  // added: pixel 3.5 of 4 becomes 0.875, or -1.125 with -2 periods.
  [[nodiscard]] float from_pixels(float u, int axis) const {
    const Sampler sampler = reference.sampler;
    if (sampler.coordinates == unnormalized) return u;
    const int periods = sampler.address >= clamp_repeat ? random.pick({0, 0, 0, -2, 1, 4}) : 0;
    return u / reference.image.extent[axis] + float(periods);
  }

  float anything(int axis) {
    if (random.one_in(16)) return random.unusual();
    return from_pixels(random.position(reference.image.last_index[axis] + 1), axis);
  }

  // Redraws c until the reference promises something for it, so a lane may end up far from where
  // the caller aimed. The promise can only weaken, by max, which needs exact_value to be the
  // lowest enumerator; a draw that is to be judged by itself therefore needs a new Coordinates.
  float accept(float c, int axis) {
    while (reference.promise(c, axis) == Promise::nothing) c = anything(axis);
    promise = std::max(promise, reference.promise(c, axis));
    return c;
  }

  float draw(int axis) { return accept(anything(axis), axis); }

  // Lanes that a shape does not use carry junk.
  Float4 vector(Shape shape) {
    const bool one_row = shape == Shape::image_1d || shape == Shape::array_1d;
    // Quarters from -1 to 4.5 include layers outside the array and halves that must be rounded.
    // This lane bypasses accept, so it does not weaken the promise.
    const float layer = random.one_in(4) ? random.unusual() : float(random.between(-4, 18)) / 4;
    return Float4{draw(0), one_row ? 0.5F : draw(1), shape == Shape::image_3d ? draw(2) : layer,
                  random.unusual()};
  }

  // Evenly spaced lanes, often from the axis's first pixel or up to its last, at times one off.
  Float4 pattern(int axis, float stride) {
    const float inset = random.pick({0.5F, 0.75F, 1.0F, 1.3F});
    // The second choice puts lane 3, not lane 0, at the inset from the far edge: 16 pixels, stride
    // 2 and inset 0.5 start at 9.5 and end at 15.5.
    const float start = random.pick({inset, reference.image.extent[axis] - inset - 3 * stride,
                                     random.position(reference.image.last_index[axis] + 1)});
    const int odd_lane = random.between(0, 15);
    Float4 lanes{};
    for (int i = 0; i < 4; ++i) {
      const float nudge = i == odd_lane ? random.pick({-1.0F, -0.25F, 0.25F, 1.0F}) : 0;
      lanes[i] = accept(from_pixels(start + float(i) * stride + nudge, axis), axis);
    }
    return lanes;
  }

  // One group in four has unrelated lanes. The others step along x by 1, 2, 0 or -1 and keep y and
  // z constant, apart from a nudged or redrawn lane.
  Group group() {
    const auto scattered = [&](int a) { return Float4{draw(a), draw(a), draw(a), draw(a)}; };
    if (random.one_in(4)) return {scattered(0), scattered(1), scattered(2)};
    return {pattern(0, random.pick({1.0F, 1.0F, 2.0F, 2.0F, 0.0F, -1.0F})), pattern(1, 0),
            pattern(2, 0)};
  }
};

// Where no value is promised, the fences are the check.
void check_single_reads(const Subject& subject, Random& random, const ImageDescriptor& image) {
  for (const Sampler sampler : all_samplers())
    for (const Shape shape : all_shapes) {
      const bool one_row = shape == Shape::image_1d || shape == Shape::array_1d;
      ImageDescriptor view = image;
      if (one_row) view.last_index[1] = 0, view.extent[1] = 1;
      const Reference reference{view, sampler, subject.build};
      for (int i = 0; i < 25; ++i) {
        Coordinates coordinates{reference, random};
        const Float4 c = coordinates.vector(shape);
        const Colours actual = sampler.filter == nearest && !one_row
                                   ? subject.read_typed(view, sampler, shape, c)
                                   : Colours{subject.read(view, sampler, shape, c)};
        // The read has already run at this point, so its accesses were checked even where the
        // colour is not.
        if (coordinates.promise != Promise::exact_value) continue;
        // The fixed 0.5 in lane 1 never went through accept, so its promise is asked for here.
        if (one_row && reference.promise(c[1], 1) != Promise::exact_value) continue;
        ASSERT_TRUE(same_colours(actual, Colours(actual.size(), reference.read(shape, c))))
            << "shape " << int(shape) << text(sampler) << text(c);
      }
    }
}

// Reads two groups of four work-items and compares each with the reference, then reads both at
// once and compares that with the two 2D results joined. The last comparison is between reads of
// one build, so it is made even where no exact value is promised.
void check_group_reads(const Subject& subject, Random& random, const ImageDescriptor& image) {
  for (const Sampler sampler : all_samplers())
    for (const Layout layout : both_layouts)
      for (int i = 0; i < 20; ++i) {
        const Reference reference{image, sampler, subject.build};
        Colours halves;
        Group groups[2];
        for (Group& group : groups) {
          Coordinates coordinates{reference, random};
          group = coordinates.group();
          for (const Shape shape : {Shape::image_2d, Shape::image_3d}) {
            const Colours actual = subject.read4(image, sampler, layout, shape, group);
            if (shape == Shape::image_2d) halves.insert(halves.end(), actual.begin(), actual.end());
            if (coordinates.promise != Promise::exact_value) continue;
            ASSERT_TRUE(same_colours(actual, reference.read4(layout, shape, group)))
                << "shape " << int(shape) << text(sampler) << text(layout) << text(group);
          }
        }
        ASSERT_TRUE(
            same_colours(subject.read8(image, sampler, layout, groups[0], groups[1]), halves))
            << text(sampler) << text(layout) << text(groups[0]) << text(groups[1]);
      }
}

TEST_P(Reads, OneWorkItem) {
  for_each_setting(sizes, [&](const FencedImage& image) {
    check_single_reads(subject, random, image.descriptor);
  });
}

TEST_P(Reads, FourAndEightWorkItems) {
  for_each_setting(sizes, [&](const FencedImage& image) {
    check_group_reads(subject, random, image.descriptor);
  });
}

TEST_P(Reads, LongestAxes) {
  for_each_setting(giant_sizes, [&](const FencedImage& image) {
    check_single_reads(subject, random, image.descriptor);
    check_group_reads(subject, random, image.descriptor);
  });
}

// Rows and slices from 2 GiB to 4 GiB apart, so that some lie beyond 4 GiB; several work-items take
// such pitches as unsigned 32-bit numbers.
const std::vector<Spacing> far_apart{
    {{5, 4, 1}, 0x8000'3000, 0}, {{2, 3, 1}, 0xFFFF'F000, 0}, {{3, 2, 4}, 0x2000, 0xFFFF'D000}};

TEST_P(Reads, PitchesPast4GiB) {
  if (sizeof(void*) < 8) GTEST_SKIP() << "the 32-bit platform reads only the low half of a pitch";
  for_each_setting(far_apart, [&](const FencedImage& image) {
    // Row 3 of the first image starts at 3 * 0x80003000 = 0x180009000, past 4 GiB, and its pitch
    // would be negative as a signed 32-bit number.
    check_single_reads(subject, random, image.descriptor);
    check_group_reads(subject, random, image.descriptor);
  });
  // A single work-item takes any pitch: here rows and slices lie beyond -4 GiB.
  for_each_setting(
      {{{5, 3, 3}, -std::int64_t{0x8000'3000}, -0x1'8001'0000}},
      [&](const FencedImage& image) { check_single_reads(subject, random, image.descriptor); });
}

TEST_P(Reads, OneWorkItemTakesNegativePitches) {
  for_each_setting({{5, 4, 3}}, [&](const FencedImage& image) {
    ImageDescriptor flipped = image.descriptor;
    // Points at the start of the last row of the last slice, 3 rows and 2 slices on, while the
    // pitches still have their old sign. Once they are negated, row 0 is the old row 3, and row 3
    // of slice 2 is the old first row.
    flipped.pixels =
        static_cast<std::byte*>(flipped.pixels) + 3 * flipped.row_pitch + 2 * flipped.slice_pitch;
    flipped.row_pitch *= -1;
    flipped.slice_pitch *= -1;
    check_single_reads(subject, random, flipped);
  });
}

TEST_P(Reads, IntegerCoordinates) {
  for_each_setting(sizes, [&](const FencedImage& image) {
    for (const AddressMode address : {clamp_none, clamp, clamp_edge})
      for (const Shape shape : {Shape::image_2d, Shape::image_3d, Shape::array_2d})
        for (int i = 0; i < 25; ++i) {
          const Reference reference{image.descriptor, {unnormalized, nearest, address}, GetParam()};
          Int4 c{};
          for (int axis = 0; axis < 4; ++axis) {
            const int last = image.descriptor.last_index[axis];
            // Under clamp_none the caller must stay inside, but only on the axes that the shape
            // samples: the layer of an array and the unused lanes may still be anything.
            const bool trusted = address == clamp_none && axis < (shape == Shape::image_3d ? 3 : 2);
            c[axis] = trusted || !random.one_in(3)
                          ? random.between(0, last)
                          : random.pick({-1, last + 1, INT32_MIN, INT32_MAX});
          }
          ASSERT_TRUE(
              same_colours(subject.read_typed(image.descriptor, reference.sampler, shape, c),
                           Colours(3, reference.read(shape, c))))
              << "shape " << int(shape) << text(reference.sampler);
        }
  });
}

// A 2D image needs nothing past its two axes: junk in its slice pitch and in lanes 2 and 3 of its
// size changes no read.
TEST_P(Reads, FlatImagesIgnoreTheThirdAxis) {
  for_each_setting({{13, 5, 1}, {7, 1, 1}}, [&](const FencedImage& image) {
    const ImageDescriptor& clean = image.descriptor;
    const ImageDescriptor junk = flat_with_junk(clean, random);
    const Shape shape = clean.last_index[1] == 0 ? Shape::image_1d : Shape::image_2d;
    // Sets the module against itself on the two descriptors, so it needs no promise of an exact
    // value. A failed assertion leaves only this lambda, which is why the loop below asks for
    // HasFatalFailure.
    const auto expect_same = [&](const auto& read, Sampler sampler) {
      ASSERT_TRUE(same_colours(read(junk), read(clean))) << text(sampler);
    };
    for (const Sampler sampler : all_samplers()) {
      const Reference reference{clean, sampler, subject.build};
      for (int i = 0; i < 10 && !HasFatalFailure(); ++i) {
        Coordinates coordinates{reference, random};
        const Float4 c = coordinates.vector(shape);
        const Group low = coordinates.group(), high = coordinates.group();
        // Integer coordinates go only with unnormalized nearest reads that do not repeat; the
        // comparison needs the modes without repetition to come first in the enumeration.
        const bool integers = sampler.filter == nearest && sampler.address <= clamp_edge &&
                              sampler.coordinates == unnormalized;
        const auto index = [&](int axis) {
          const int last = clean.last_index[axis];
          return sampler.address == clamp_none ? random.between(0, last)
                                               : random.between(-1, last + 1);
        };
        const Int4 whole{index(0), index(1), random.between(-9, 9), random.between(-9, 9)};
        const int count = random.between(0, 13);
        // The steps are in pixels, so normalized ones are divided by the extent: 1 becomes 1/13 in
        // a row of 13. The other samplers divide by 1.
        const BatchedRun run{
            {c[0], c[1], random.unusual(), random.unusual()},
            Float4{random.pick({1.0F, 0.5F, 0.0F, -1.0F, 2.3F}), random.pick({0.0F, 1.0F, -0.7F})} /
                (sampler.coordinates == normalized ? clean.extent : Float4{} + 1),
            random.pick({0, 3, -5}),
            count};
        expect_same([&](const auto& d) { return Colours{subject.read(d, sampler, shape, c)}; },
                    sampler);
        if (shape == Shape::image_1d) continue;
        if (sampler.filter == nearest)
          expect_same([&](const auto& d) { return subject.read_typed(d, sampler, shape, c); },
                      sampler);
        if (integers)
          expect_same([&](const auto& d) { return subject.read_typed(d, sampler, shape, whole); },
                      sampler);
        for (const Layout layout : both_layouts) {
          expect_same([&](const auto& d) { return subject.read4(d, sampler, layout, shape, low); },
                      sampler);
          expect_same([&](const auto& d) { return subject.read8(d, sampler, layout, low, high); },
                      sampler);
          // A run starts at an accepted coordinate but may step out of the image, which clamp_none
          // does not allow.
          if (sampler.address != clamp_none)
            expect_same([&](const auto& d) { return subject.read_array(d, sampler, layout, run); },
                        sampler);
        }
      }
    }
  });
}

// With a row pitch of 0, any finite y reads the one row.
TEST_P(Reads, OneRowByZeroPitch) {
  const FencedImage image({5, 1, 2}, Fence::after_each_row);
  ImageDescriptor no_pitch = image.descriptor;
  no_pitch.row_pitch = 0;
  for (const Sampler sampler : samplers_with(linear))
    for (const Shape shape : {Shape::image_1d, Shape::array_1d})
      for (const float y : {0.0F, 57.0F}) {
        // Both aim at the same spot, as 0.77 * 5 = 3.85. The reference keeps the true pitch and
        // reads at 0.5, the middle of the only row, so no other row has weight.
        const float x = sampler.coordinates == normalized ? 0.77F : 3.85F;
        const Reference reference{image.descriptor, sampler, GetParam()};
        EXPECT_TRUE(same_colours({subject.read(no_pitch, sampler, shape, Float4{x, y, 1})},
                                 {reference.read(shape, Float4{x, 0.5F, 1})}))
            << text(sampler);
      }
}

// The border reads' outcomes for coordinates that are not finite, written out.
TEST_P(Reads, BorderOutcomesOfNanAndInfinity) {
  const FencedImage image({8, 8, 2}, Fence::after);
  const Sampler sampler{unnormalized, linear, clamp};
  const auto one = [&](float x, float y) {
    return subject.read(image.descriptor, sampler, Shape::image_2d, Float4{x, y})[0];
  };
  // Work-item 0 carries the values under test and is the only one looked at; other_x goes to
  // work-item 1, because a neighbour's coordinate can change the outcome.
  const auto four = [&](Layout layout, Shape shape, float x, float y, float other_x) {
    const Group group{Float4{x, other_x, 2.5F, 3.5F}, Float4{y, 1.5F, 1.5F, 1.5F}, Float4{} + 0.5F};
    return subject.read4(image.descriptor, sampler, layout, shape, group)[0][0];
  };
  const bool sse3 = GetParam() == Build::SSE3;
  EXPECT_TRUE(std::isnan(one(nan, 1.5F)));
  // A y outside the image outweighs the NaN in x for one work-item; a group of four, below, gives
  // NaN for the same coordinates.
  EXPECT_EQ(one(nan, -3), 0);
  EXPECT_EQ(std::isnan(one(inf, 1.5F)), sse3);
  EXPECT_EQ(one(3e9F, 1.5F), 0);

  // Two quiet NaNs with different payloads show which operand comes through: y's for one
  // work-item, x's in a group. They are compared as bits, since a NaN equals nothing, itself
  // included.
  const std::uint32_t x_nan = 0x7FC00001, y_nan = 0x7FC00002;
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  EXPECT_EQ(bits(one(std::bit_cast<float>(x_nan), std::bit_cast<float>(y_nan))), y_nan);
  for (const Layout layout : both_layouts) {
    EXPECT_TRUE(std::isnan(four(layout, Shape::image_2d, nan, -3, 1.5F)));
    EXPECT_EQ(std::isnan(four(layout, Shape::image_2d, inf, 1.5F, 1.5F)), sse3);
    // Only the neighbour's x differs from the check before, 1.7 for 1.5, yet now NaN is expected
    // of SSE3 and the other builds alike.
    EXPECT_TRUE(std::isnan(four(layout, Shape::image_2d, inf, 1.5F, 1.7F)));
    EXPECT_TRUE(std::isnan(four(layout, Shape::image_3d, inf, 1.5F, 1.5F)));
    EXPECT_EQ(bits(four(layout, Shape::image_2d, std::bit_cast<float>(x_nan),
                        std::bit_cast<float>(y_nan), 1.5F)),
              x_nan);
  }
}

// Worked by hand, so that the module and the reference cannot be wrong together.
TEST_P(Reads, KnownColumns) {
  struct Case {
    Sampler sampler;
    float x, red;
  };
  // In the repeating cases, -2^-26 plus one period rounds to 1 in single precision and wraps to
  // column 0, while 1 - 2^-24 can be represented and stays in column 3. Mirrored, -0.25 reflects
  // to 0.25, which is column 1, and 3 lands on the far edge and so in the last column.
  const Case cases[] = {
      {{unnormalized, nearest, clamp_none}, -0.5F, 100},
      {{unnormalized, nearest, clamp_none}, nan, 400},
      {{unnormalized, nearest, clamp}, -0.0F, 100},
      {{unnormalized, nearest, clamp}, -0.25F, 0},
      {{normalized, nearest, clamp}, 1, 0},
      {{normalized, nearest, clamp_edge}, nan, 400},
      {{normalized, nearest, clamp_repeat}, -0x1p-26F, 100},
      {{normalized, nearest, clamp_repeat}, -0x1p-24F, 400},
      {{normalized, nearest, clamp_mirrored_repeat}, -0.25F, 200},
      {{normalized, nearest, clamp_mirrored_repeat}, 3, 400},
      {{unnormalized, linear, clamp_none}, 1.75F, 225},
      {{unnormalized, linear, clamp}, 0.25F, 75},
      {{unnormalized, linear, clamp}, nan, 0},
      {{unnormalized, linear, clamp_edge}, -inf, 100},
      {{normalized, linear, clamp_repeat}, -1e-9F, 250},
      {{normalized, linear, clamp_mirrored_repeat}, 1.25F, 350},
  };
  // Linear taps are centred on half pixels. At 1.75 columns 1 and 2 weigh 0.75 and 0.25: 150 + 75
  // = 225. At 0.25 the border takes a quarter and column 0 gives 75. Just below 0, repeating
  // blends columns 3 and 0 to 250; mirrored 1.25 is 0.75, pixel 3.0, midway between 300 and 400.
  std::uint16_t pixels[4][4] = {{100}, {200}, {300}, {400}};
  const ImageDescriptor image = host::describe(pixels, {4});
  for (const auto& [sampler, x, red] : cases)
    EXPECT_EQ(subject.read(image, sampler, Shape::image_1d, Float4{x, 0.5F})[0], red)
        << text(sampler) << " at " << x;
}

} // namespace
} // namespace uint16_rgba::test
