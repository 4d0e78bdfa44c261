/*
 * Runs test bodies over images, fences and rounding modes, and supplies the random input,
 * comparisons and failure texts they use. Each for_each_setting builds a fenced image per setting
 * and hands it to for_each_rounding_mode, which calls the body once per mode under a trace that
 * names the seed and the image. A fatal failure inside the body ends the loops at every level. The
 * rounding mode is state of the thread, so it is put back to nearest after each call.
 */
#include "tests/support/harness.hpp"

#include <bit>
#include <cstdio>
#include <cstdlib>

namespace uint16_rgba::test {
namespace {

unsigned long seed() {
  const char* const given = std::getenv("SEED");
  // Throws if SEED does not begin with a number.
  return given != nullptr ? std::stoul(given) : 1;
}

void for_each_rounding_mode(const FencedImage& image, Fence fence,
                            const std::function<void(const FencedImage&)>& body) {
  const ImageDescriptor& d = image.descriptor;
  // All four modes get the same image, so pixels that the body writes are still there in the next
  // mode.
  for (const int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    SCOPED_TRACE(testing::Message()
                 << "SEED=" << seed() << ", rounding mode " << mode << ", fence " << int(fence)
                 << ", image " << image.size.width << " x " << image.size.height << " x "
                 << image.size.depth << ", pitches " << d.row_pitch << " and " << d.slice_pitch);
    std::fesetround(mode);
    body(image);
    std::fesetround(FE_TONEAREST);
    // A fatal assertion only returns from the function it stands in, so each loop has to ask.
    if (testing::Test::HasFatalFailure()) return;
  }
}

} // namespace

Random::Random() : engine(seed()) {}

int Random::between(int low, int high) { return std::uniform_int_distribution(low, high)(engine); }

float Random::real(float low, float high) {
  // The upper 24 bits fit a float exactly, so the fraction stays below 1 in every rounding mode.
  // The sum may still round up to `high`.
  return low + (high - low) * (float(engine() >> 8U) * 0x1p-24F);
}

float Random::unusual() {
  // 2^31 - 128 is the largest float below 2^31, the last that a signed 32-bit integer can hold;
  // 3e9 fits an unsigned one only.
  const float magnitude = pick({nan, inf, 0.0F, 1e-42F, 0x1p-26F, 0x1p-24F, 0x1p23F + 1, 0x1p24F,
                                0x1p30F, 0x1p31F - 128, 0x1p31F, 3e9F, 0x1p32F, 1e20F, 3.4e38F});
  return one_in(2) ? magnitude : -magnitude;
}

float Random::position(int size) {
  if (one_in(3)) return real(-2, float(size) + 2);
  // Near the low edge, anywhere, or near the high edge: for size 4 the last choice gives 2 to 5,
  // and marks up to 5.5.
  const int pixel = pick({between(-2, 1), between(0, size), size + between(-2, 1)});
  const float mark = float(pixel) + pick({0.0F, 0.25F, 0.5F, 0.5F});
  return one_in(4) ? std::nextafter(mark, pick({-inf, inf})) : mark;
}

void EachBuild::SetUp() {
  // The subject is built before this runs, so the tables of such a build are looked up but its
  // code is not called.
  if (!host::processor_runs(GetParam()))
    GTEST_SKIP() << "this processor cannot run the " << host::name_of(GetParam()) << " build";
}

void for_each_setting(const std::vector<host::Size>& sizes,
                      const std::function<void(const FencedImage&)>& body) {
  for (const host::Size size : sizes)
    for (const Fence fence : all_fences) {
      // Relies on the order of the enumerators: the fences around each row come after the other
      // two.
      if (size.height * size.depth > 1000 && fence > Fence::after) continue; // too many mappings
      for_each_rounding_mode(FencedImage(size, fence), fence, body);
      if (testing::Test::HasFatalFailure()) return;
    }
}

void for_each_setting(const std::vector<Spacing>& spacings,
                      const std::function<void(const FencedImage&)>& body) {
  for (const Spacing& spacing : spacings)
    for (const Fence fence : {Fence::before_each_row, Fence::after_each_row}) {
      for_each_rounding_mode(
          FencedImage(spacing.size, fence, spacing.row_pitch, spacing.slice_pitch), fence, body);
      if (testing::Test::HasFatalFailure()) return;
    }
}

testing::AssertionResult same_colours(const Colours& actual, const Colours& expected) {
  // Comes first because the loop indexes both lists by the length of one.
  if (actual.size() != expected.size())
    return testing::AssertionFailure() << actual.size() << " colours, not " << expected.size();
  for (std::size_t k = 0; k < actual.size(); ++k)
    if (!same(actual[k], expected[k]))
      return testing::AssertionFailure()
             << "work-item " << k << " is " << text(std::bit_cast<Float4>(actual[k])) << ", not "
             << text(std::bit_cast<Float4>(expected[k]));
  return testing::AssertionSuccess();
}

ImageDescriptor flat_with_junk(const ImageDescriptor& image, Random& random) {
  // The copy points at the same pixels and keeps the row pitch and lanes 0 and 1.
  ImageDescriptor junk = image;
  for (const int lane : {2, 3}) {
    junk.last_index[lane] = random.pick({-1, 6, INT32_MAX, INT32_MIN});
    junk.extent[lane] = random.unusual();
  }
  // The literals differ in type, so T cannot be deduced.
  junk.slice_pitch = random.pick<std::int64_t>({-1, 0x7FFF'FFFF'FFF0, 0x1'0000'0008});
  return junk;
}

std::string text(Sampler sampler) { return " sampler " + std::to_string(sampler.index()); }

std::string text(Layout layout) { return layout == Layout::element ? " element" : " transposed"; }

std::string text(Float4 v) {
  std::array<char, 100> buffer{};
  // Nine digits tell any two floats apart. A number takes at most 15 characters, so four fit with
  // room to spare.
  std::snprintf(buffer.data(), buffer.size(), " (%.9g, %.9g, %.9g, %.9g)", v[0], v[1], v[2], v[3]);
  return buffer.data();
}

std::string text(const BatchedRun& run) {
  return " origin" + text(run.origin) + " step" + text(run.step) + " first " +
         std::to_string(run.first) + " count " + std::to_string(run.count);
}

std::string text(const Group& group) { return text(group[0]) + text(group[1]) + text(group[2]); }

} // namespace uint16_rgba::test
