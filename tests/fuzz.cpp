// Any image, slot, coordinates and run, under the address modes that accept everything. The
// sanitizer guards the image and the gaps between its rows; Subject guards the outputs. The builds
// must agree wherever that is promised.
#include "tests/support/subject.hpp"

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <sanitizer/asan_interface.h>

namespace uint16_rgba::test {
namespace {

// Loaded before fuzzing starts, so that the module's coverage counts.
const std::vector<Subject>& subjects() {
  // Built on the first call and kept for the whole process, without the builds this processor
  // cannot run. The order follows all_builds, and compare takes the last entry as its yardstick.
  static const std::vector<Subject> runnable = [] {
    std::vector<Subject> found;
    for (const Build build : host::all_builds)
      if (host::processor_runs(build)) found.emplace_back(build);
    return found;
  }();
  return runnable;
}

// One input, one image and one operation. All choices are drawn from the same input in a set
// order, so adding or moving a draw changes what saved inputs mean.
class Trial {
public:
  Trial(const std::uint8_t* data, std::size_t bytes) : input(data, bytes) {
    const host::Size size{between(1, 40), between(1, 12), between(1, 3)};
    const std::size_t row = 8 * std::size_t(size.width),
                      pitch = row + 8 * std::size_t(between(0, 2));
    const std::size_t rows = std::size_t(size.height) * size.depth;
    // The last row has no gap after it, so the buffer ends with the last pixel. With 3 rows of 40
    // bytes at a pitch of 48 that is 48 * 2 + 40 = 136 bytes.
    memory.resize(pitch * (rows - 1) + row);
    // The gap poisoned is the one before row r, hence the start at 1. Rows and gaps are multiples
    // of 8 bytes, the granule in which the sanitizer marks memory, so no pixel shares a granule
    // with a gap.
    for (std::size_t r = 1; r < rows; ++r)
      ASAN_POISON_MEMORY_REGION(&memory[r * pitch] - (pitch - row), pitch - row);
    image =
        host::describe(memory.data(), size, std::int64_t(pitch), std::int64_t(pitch) * size.height);
    for (std::size_t i = 0; i < memory.size(); ++i)
      if (i % pitch < row) memory[i] = std::uint8_t(i * i * 37 >> 3U);
  }

  void run() {
    const int mode = input.PickValueInArray({FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO});
    ordinary = mode == FE_TONEAREST;
    std::fesetround(mode);
    if (between(0, 7) == 0) write();
    else read();
    // The rounding mode belongs to the thread and outlives the trial, so it must be put back
    // before the fuzzer's own code goes on.
    std::fesetround(FE_TONEAREST);
  }

private:
  int between(int low, int high) { return input.ConsumeIntegralInRange(low, high); }
  int any_int() { return input.ConsumeBool() ? between(-40, 40) : input.ConsumeIntegral<int>(); }

  float any_float() {
    const float v = input.ConsumeBool()
                        ? float(between(-128, 127)) / input.PickValueInArray({1.0F, 4.0F, 10.0F})
                        : std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>());
    // A NaN fails this comparison too, and one such value settles the flag for the rest of a read.
    ordinary &= std::abs(v) <= 4096;
    return v;
  }

  Float4 any_vector() { return Float4{any_float(), any_float(), any_float(), any_float()}; }
  Group any_group() { return {any_vector(), any_vector(), any_vector()}; }

  // SSE3 need agree only on ordinary input.
  template <class Call> void compare(Call call) {
    const Colours expected = call(subjects().back());
    for (const Subject& subject : subjects()) {
      const Colours actual = call(subject);
      // SSE3 is still called when its result is not compared, so the sanitizer and the output
      // guards check it on wild input as well.
      if ((ordinary || subject.build != Build::SSE3) &&
          !std::equal(actual.begin(), actual.end(), expected.begin(), same))
        std::abort();
    }
  }

  void read() {
    Sampler sampler = all_samplers()[between(0, 15)];
    if (sampler.address == clamp_none) sampler.address = clamp;
    const Layout layout = both_layouts[between(0, 1)];
    const Shape shape = input.PickValueInArray({Shape::image_2d, Shape::image_3d, Shape::array_2d});
    const int kind = between(0, 7);

    if (kind == 0) {
      const Float4 c = any_vector();
      compare([&](const Subject& s) {
        return sampler.filter == nearest ? s.read_typed(image, sampler, shape, c)
                                         : Colours{s.read(image, sampler, shape, c)};
      });
    } else if (kind == 1) {
      const Shape one_row = input.PickValueInArray({Shape::image_1d, Shape::array_1d});
      const Float4 c = any_vector();
      image.row_pitch = 0;
      compare([&](const Subject& s) { return Colours{s.read(image, sampler, one_row, c)}; });
    } else if (kind == 2) {
      const Sampler integer{unnormalized, nearest, input.PickValueInArray({clamp, clamp_edge})};
      const Int4 c{any_int(), any_int(), any_int(), any_int()};
      compare([&](const Subject& s) { return s.read_typed(image, integer, shape, c); });
    } else if (kind == 3) {
      const Group group = any_group();
      compare([&](const Subject& s) { return s.read4(image, sampler, layout, shape, group); });
    } else if (kind == 4) {
      const Group low = any_group(), high = any_group();
      compare([&](const Subject& s) { return s.read8(image, sampler, layout, low, high); });
    } else {
      const BatchedRun run{
          {any_float(), any_float()}, {any_float(), any_float()}, any_int(), between(0, 150)};
      // With origin, step and first within 4096, the last item is at most 4245 and lies at 4096 +
      // 4096 * 4245, about 17.4 million. Scaled by the largest extent, 40, that is about 696
      // million, still below 2^31.
      ordinary &= run.first >= -4096 && run.first <= 4096;
      compare([&](const Subject& s) { return s.read_array(image, sampler, layout, run); });
    }
  }

  // Writes trust their caller, so the run is inside. Every build must store the same for any
  // colour.
  void write() {
    const int width = image.last_index[0] + 1, x = between(0, width - 1);
    const int y = between(0, image.last_index[1]);
    const Layout layout = both_layouts[between(0, 1)];
    // At x = 35 in a row of 40 at most 5 colours are drawn, so the run ends inside the row; it may
    // also be empty.
    Colours colours(between(0, width - x));
    for (Colour& colour : colours) colour = std::bit_cast<Colour>(any_vector());
    const bool as_vectors = (colours.size() == 4 || colours.size() == 8) && input.ConsumeBool();
    // Drawing the colours may have cleared the flag; setting it again holds SSE3 to the same
    // result, whatever the colours and the rounding mode.
    ordinary = true;
    compare([&](const Subject& s) {
      // Each build starts from the same filled row; otherwise one that stored nothing would pass
      // on what the build before it left there.
      std::fill_n(&memory[y * image.row_pitch], 8 * width, 0xAB);
      if (as_vectors) s.write_vectors(image, layout, Int4{x, y}, colours);
      else if (s.write_array(image, layout, x, y, colours) != 1) std::abort();
      Colours row(width);
      for (int k = 0; k < width; ++k)
        row[k] = s.read(image, {unnormalized, nearest, clamp}, Shape::image_2d,
                        Float4{float(k), float(y)});
      return row;
    });
  }

  FuzzedDataProvider input;
  std::vector<std::uint8_t> memory;
  ImageDescriptor image{};
  bool ordinary = true; // the default rounding mode, and coordinates far below 2^31
};

} // namespace
} // namespace uint16_rgba::test

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  uint16_rgba::test::subjects();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  uint16_rgba::test::Trial(data, size).run();
  return 0;
}
