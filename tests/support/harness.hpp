// What every test shares: a run per build, seeded random input, rounding modes, comparisons.
#pragma once

#include "tests/support/fenced.hpp"
#include "tests/support/subject.hpp"

#include <cfenv>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace uint16_rgba::test {

inline constexpr float nan = std::numeric_limits<float>::quiet_NaN();
inline constexpr float inf = std::numeric_limits<float>::infinity();

// Every test starts from the same seed: the environment's SEED, or 1.
class Random {
public:
  Random();

  int between(int low, int high);
  float real(float low, float high);
  bool one_in(int n) { return between(1, n) == 1; }

  template <class T> T pick(std::initializer_list<T> values) {
    return values.begin()[between(0, int(values.size()) - 1)];
  }

  // NaN, infinities, zeros, and magnitudes at which a conversion or a fold gives out.
  float unusual();

  // In and around an axis of `size` pixels, and often on or next to a pixel's edge or centre.
  float position(int size);

private:
  std::mt19937 engine;
};

class EachBuild : public testing::TestWithParam<Build> {
protected:
  void SetUp() override;

  const Subject subject{GetParam()};
  Random random;
};

#define INSTANTIATE_FOR_EACH_BUILD(Suite)                                                          \
  INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(host::all_builds),                           \
                           [](const auto& tested) { return host::name_of(tested.param); })

// Runs the body under each rounding mode, with each fence around an image of each size, until a
// fatal failure.
void for_each_setting(const std::vector<host::Size>& sizes,
                      const std::function<void(const FencedImage&)>& body);

// An image whose rows and slices lie whole pages apart, either way.
struct Spacing {
  // Not an aggregate, so that a braced list of sizes never reads as a list of spacings.
  Spacing(host::Size image_size, std::int64_t row, std::int64_t slice)
      : size(image_size), row_pitch(row), slice_pitch(slice) {}

  host::Size size;
  std::int64_t row_pitch, slice_pitch;
};

// The same, with a fence before and after each row.
void for_each_setting(const std::vector<Spacing>& spacings,
                      const std::function<void(const FencedImage&)>& body);

testing::AssertionResult same_colours(const Colours& actual, const Colours& expected);

// The same image seen as 2D, with junk in its slice pitch and in lanes 2 and 3 of its size.
ImageDescriptor flat_with_junk(const ImageDescriptor& image, Random& random);

std::string text(Sampler sampler);
std::string text(Layout layout);
std::string text(Float4 vector);
std::string text(const Group& group);
std::string text(const BatchedRun& run);

} // namespace uint16_rgba::test
