// Every write stores the right bytes, and no others. 2D writes see junk in the third axis.
#include "tests/support/harness.hpp"

#include <atomic>
#include <bit>
#include <cstring>
#include <thread>

namespace uint16_rgba::test {
namespace {

using Writes = EachBuild;
INSTANTIATE_FOR_EACH_BUILD(Writes);

// The narrower width, 8, still holds the longest fixed-length write, which then fills the row
// exactly. 23 is no multiple of 4 or 8.
const std::vector<host::Size> sizes{{8, 1, 1}, {23, 3, 2}};

// Takes a double so that 32-bit integer channels arrive exact. NaN fails the comparison and gives
// 0, as negatives do; large values stop at 65535. Under the default rounding mode ties go to even:
// 2.5 gives 2, 3.5 gives 4.
std::uint16_t stored(double channel) {
  return channel > 0 ? std::uint16_t(std::nearbyint(std::min(channel, 65535.0))) : 0;
}

// Runs `write` and expects it to change the image just as storing `colours` from `at` on does.
template <class Pixel, class Call>
testing::AssertionResult writes(const FencedImage& image, Int4 at,
                                const std::vector<Pixel>& colours, Call write) {
  // A pixel takes 8 bytes and both pitches count bytes, so {2, 1, 0} starts at 16 + row_pitch. The
  // fourth component is ignored.
  std::byte* const run =
      static_cast<std::byte*>(image.descriptor.pixels) +
      std::ptrdiff_t(8 * std::int64_t(at[0]) + at[1] * image.descriptor.row_pitch +
                     at[2] * image.descriptor.slice_pitch);
  const std::vector<std::byte> old(run, run + 8 * colours.size());
  for (std::size_t k = 0; k < colours.size(); ++k)
    for (std::size_t c = 0; c < 4; ++c) {
      const std::uint16_t channel = stored(colours[k][c]);
      std::memcpy(run + 8 * k + 2 * c, &channel, 2);
    }
  // Storing by hand gives the expected image; the old bytes then go back, so that `write` has to
  // make the change itself.
  const std::vector<std::byte> expected = image.pages.contents();
  std::copy(old.begin(), old.end(), run);
  write();
  // Compares everything contents() returns, not just the run, so a stray store elsewhere in it
  // fails too. After a success the image keeps the new colours and the next call starts from them.
  if (image.pages.contents() == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << colours.size() << " pixels from column " << at[0];
}

Colours random_colours(Random& random, int count) {
  Colours colours(count);
  for (Colour& colour : colours)
    for (float& channel : colour)
      channel = random.pick({random.unusual(), random.position(65535), random.real(0, 65535)});
  return colours;
}

// Where a run of `count` pixels starts; often at either end of a row.
Int4 random_start(Random& random, host::Size size, int count) {
  // The last column where the run still fits: width 23 and count 8 give 15, for columns 15 to 22.
  // An empty run may start one past the row's end. `count` must not exceed the width.
  const int room = size.width - count;
  return Int4{random.pick({0, room, random.between(0, room)}), random.between(0, size.height - 1)};
}

TEST_P(Writes, OnePixelOfEachType) {
  const TransposedTable& table = subject.transposed;
  for_each_setting(sizes, [&](const FencedImage& image) {
    const auto check = [&]<class Vector>(Write<Vector>* flat, Write<Vector>* solid, Vector colour) {
      const Int4 at = random_start(random, image.size, 1);
      const Int4 deep = at + Int4{0, 0, random.between(0, image.size.depth - 1), -77};
      const std::vector<Vector> one{colour};
      const ImageDescriptor junk = flat_with_junk(image.descriptor, random);
      // The pixel is expected in slice 0 although the call is handed slice 99, so a 2D write that
      // used the third component would miss it.
      ASSERT_TRUE(writes(image, at, one, [&] { flat(&junk, colour, at + Int4{0, 0, 99, -77}); }));
      ASSERT_TRUE(writes(image, deep, one, [&] { solid(&image.descriptor, colour, deep); }));
    };
    for (int i = 0; i < 10; ++i) {
      // Keeping only the low 16 bits would turn -1 into 65535 and 65536 into 0, the reverse of
      // what stored() expects.
      Int4 whole{};
      for (int c = 0; c < 4; ++c)
        whole[c] = random.pick({INT32_MIN, -1, 32768, 65536, INT32_MAX, random.between(0, 65535)});
      check(table.write_2d_fi, table.write_3d_fi,
            std::bit_cast<Float4>(random_colours(random, 1)[0]));
      check(table.write_2d_ii, table.write_3d_ii, whole);
      // As unsigned, -1 becomes 4294967295, so it is expected as 65535 here and as 0 in the signed
      // write above.
      check(table.write_2d_ui, table.write_3d_ui, UInt4(whole));
    }
  });
}

TEST_P(Writes, FourAndEightPixels) {
  for_each_setting(sizes, [&](const FencedImage& image) {
    for (const Layout layout : both_layouts)
      for (const int count : {4, 8, 4, 8, 4, 8}) {
        const Int4 at = random_start(random, image.size, count);
        const Colours colours = random_colours(random, count);
        ASSERT_TRUE(writes(image, at, colours, [&] {
          subject.write_vectors(flat_with_junk(image.descriptor, random), layout,
                                at + Int4{0, 0, 99, -77}, colours);
        })) << text(layout);
      }
  });
}

TEST_P(Writes, RunsOfEveryLength) {
  for_each_setting(sizes, [&](const FencedImage& image) {
    for (const Layout layout : both_layouts)
      for (int count = 0; count <= image.size.width; ++count) {
        const Int4 at = random_start(random, image.size, count);
        const Colours colours = random_colours(random, count);
        ASSERT_TRUE(writes(image, at, colours, [&] {
          // An empty run must also return 1, while leaving every byte as it was.
          EXPECT_EQ(subject.write_array(flat_with_junk(image.descriptor, random), layout, at[0],
                                        at[1], colours),
                    1);
        })) << text(layout);
      }
  });
}

TEST_P(Writes, Write8ArrayOnlyReturnsOne) { EXPECT_EQ(subject.transposed.write8_array_2d_fi(), 1); }

TEST_P(Writes, ConvertPixelTakesOddAddresses) {
  const FencedImage image({3, 2, 1}, Fence::after);
  const Int4 channels{-1, 0x1234, 65535, 65536};
  // The extra byte lets the source start one past a 16-byte boundary, so it is always misaligned.
  // The expected channels are 0, 4660, 65535 and 65535.
  alignas(16) std::byte source[17];
  std::memcpy(source + 1, &channels, 16);
  EXPECT_TRUE(writes(image, Int4{}, std::vector<Int4>{channels}, [&] {
    subject.transposed.convert_pixel(source + 1, image.descriptor.pixels,
                                     image.descriptor.conversion_constants);
  }));
}

// Each thread copies every fourth short run of a row, over and over. A write that rewrote a
// neighbour's bytes with what it had read before would undo that neighbour's latest round.
TEST_P(Writes, ThreadsKeepEachOthersPixels) {
  // Five pixels are 40 bytes, so a run does not fill a whole number of 16-byte vectors, and the
  // runs beside it belong to other threads.
  constexpr int threads = 4, runs = 16, length = 5, rounds = 2000, rows = 7;
  const FencedImage source({runs * length, rows, 1}, Fence::before);
  const FencedImage target({runs * length, 1, 1}, Fence::after);
  const auto read = subject.transposed.read_2d_fi[{unnormalized, nearest, clamp_none}];
  std::atomic<int> started = 0, lost = 0;

  const auto copy_run = [&](int x, int round) {
    Float4 colours[length];
    for (int k = 0; k < length; ++k) {
      const Float4 kept = read(&target.descriptor, Int4{x + k, 0});
      // The row this thread stored in its previous round; adding `rows` keeps the index from going
      // negative. Round 7 expects row 6. Round 0 has nothing to compare yet.
      const Float4 written = read(&source.descriptor, Int4{x + k, (round + rows - 1) % rows});
      if (round > 0 && !same(std::bit_cast<Colour>(kept), std::bit_cast<Colour>(written))) ++lost;
      colours[k] = read(&source.descriptor, Int4{x + k, round % rows});
    }
    // Since `rows` is odd, each source row gets both kinds of write: row 0 goes through the array
    // write in round 0 and through single pixels in round 7.
    if (round % 2 == 0)
      subject.element.write_array_2d_fi(&target.descriptor, x, 0, length, colours);
    else
      for (int k = 0; k < length; ++k)
        subject.transposed.write_2d_fi(&target.descriptor, colours[k], Int4{x + k, 0});
  };
  std::vector<std::thread> workers(threads);
  for (int t = 0; t < threads; ++t)
    workers[t] = std::thread([&, t] {
      // Waits until all four threads are running, so that their writes overlap.
      for (++started; started < threads;) std::this_thread::yield();
      for (int round = 0; round < rounds; ++round)
        for (int run = t; run < runs; run += threads) copy_run(run * length, round);
    });
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(lost, 0);
}

} // namespace
} // namespace uint16_rgba::test
