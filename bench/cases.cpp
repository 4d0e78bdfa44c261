/*
 * Builds the list of timed cases for one build. cases_for picks the loops compiled for that build,
 * then has a Catalogue append cases group by group, and the order of those calls is the order of
 * the list. Each body holds its own copies of function pointers and shared point sets, so it still
 * works once the Catalogue is gone. The bodies share one static block of pixels and floats, which
 * they overwrite, so two of them must not run at the same time.
 */
#include "bench/cases.hpp"

#include "bench/loops.hpp"

#include <random>

namespace uint16_rgba::bench {
namespace {

using enum CoordinateMode;
using enum FilterMode;
using enum AddressMode;

// A row is as long as one call of the loops, so a single row feeds `widen` exactly.
constexpr int width = run_length, height = 256;
constexpr const char* widen_row = "widen one row";
constexpr const char* widen_image = "widen the image";

struct Memory {
  alignas(64) std::uint16_t pixels[height][4 * width];
  alignas(64) float floats[4 * run_length];
  ImageDescriptor flat = host::describe(pixels, {width, height});
  // The same storage seen as a volume: 64 * 64 * 64 is 262144 pixels, just as 1024 * 256 is.
  ImageDescriptor solid = host::describe(pixels, {64, 64, 64});

  Memory() {
    std::minstd_rand random;
    // The engine keeps its default seed, so the pixels are the same in every run of the program.
    for (auto& row : pixels)
      for (std::uint16_t& channel : row) channel = std::uint16_t(random());
    // The write cases take their source from here, so it starts with values that fit a 16-bit
    // channel.
    for (float& channel : floats) channel = float(random() % 65536);
  }

  Float4* vectors() { return reinterpret_cast<Float4*>(floats); }
  // Four planes of 1024 floats fill the array exactly: plane 3 starts at 3072 and ends at 4096.
  float* plane(std::size_t channel) { return floats + channel * run_length; }
};

Memory memory;

template <class Point> std::shared_ptr<const Points> make_points(Point point) {
  const auto points = std::make_shared<Points>();
  for (int k = 0; k < run_length; ++k) {
    // Both layouts are filled from one value, so the element and the transposed entries sample
    // identical points.
    const Float4 c = points->vectors[k] = point(k);
    points->x[k] = c[0], points->y[k] = c[1], points->z[k] = c[2];
  }
  return points;
}

std::shared_ptr<const Points> scattered_over(const ImageDescriptor& image) {
  std::minstd_rand random;
  std::uniform_real_distribution<float> unit;
  return make_points([&](int) {
    // Keeps each point between the centres of the first and last pixels, 0.5 to 1023.5 on an axis
    // of 1024, so a linear read needs no tap outside.
    return 0.5F + Float4{unit(random), unit(random), unit(random)} * (image.extent - 1);
  });
}

// In stretches of 256, each on a row of its own.
std::shared_ptr<const Points> along_rows(float stride) {
  return make_points([&](int k) {
    // With stride 1, k = 300 falls on row 1 at column 44, which gives the point (44.8, 1.8). The
    // 0.8 lies off the pixel centres, so a linear read has to blend on both axes.
    const int row = k / 256;
    return Float4{0.8F + stride * float(k % 256), 0.8F + float(row)};
  });
}

struct Catalogue {
  const Loops& loops;
  const ElementTable& element;
  const TransposedTable& transposed;
  std::vector<Case> cases{};

  void add_yardsticks() {
    // Copied to locals because a body that named the members would capture `this`, and the
    // Catalogue dies before the bodies run.
    const auto widen = loops.widen;
    const auto sample = loops.sample_scalar;
    const auto points = scattered_over(memory.flat);
    cases.push_back({widen_row, width, [=] { widen(memory.pixels[0], memory.floats); }, widen_row});
    cases.push_back({widen_image, width * height,
                     [=] {
                       // Every row is widened into the same floats: the source spans the whole
                       // image while the output stays small.
                       for (const auto& row : memory.pixels) widen(row, memory.floats);
                     },
                     widen_image});
    cases.push_back({scalar_sampler, run_length,
                     [=] { sample(memory.flat, *points, memory.floats); }, widen_row, true});
  }

  void add_writes() {
    // Both writes replace row 0 of the shared image with whatever the floats hold at the time.
    const auto write = element.write_array_2d_fi;
    const auto write_planes = transposed.write_array_2d_fi;
    cases.push_back({"write_array, element", width,
                     [=] { write(&memory.flat, 0, 0, width, memory.vectors()); }, widen_row});
    cases.push_back({"write_array, transposed", width,
                     [=] {
                       write_planes(&memory.flat, 0, 0, width, memory.plane(0), memory.plane(1),
                                    memory.plane(2), memory.plane(3));
                     },
                     widen_row});
  }

  void add_reads(const std::string& what, Sampler sampler,
                 const std::shared_ptr<const Points>& at) {
    // Generic because the loops take different entry types. The body copies the shared pointer
    // behind `at`, which keeps the points alive after this method returns.
    const auto add = [&](const std::string& name, auto loop, auto entry) {
      cases.push_back({name, run_length, [=] { loop(entry, memory.flat, *at, memory.floats); },
                       widen_row, sampler.filter == linear});
    };
    add("read " + what, loops.read, transposed.read_2d_ff[sampler]);
    add("read4 " + what + ", element", loops.read4_2d, element.read4_2d_ff[sampler]);
    add("read4 " + what + ", transposed", loops.read4_2d, transposed.read4_2d_ff[sampler]);
    add("read8 " + what + ", element", loops.read8, element.read8_2d_ff[sampler]);
    add("read8 " + what + ", transposed", loops.read8, transposed.read8_2d_ff[sampler]);
  }

  // 256 runs of `count`, the first from `origin` and each next one `between` further on.
  void add_runs(const std::string& what, Sampler sampler, Float4 origin, Float4 step,
                Float4 between = Float4{0, 1}, int count = run_length) {
    // Callers give origins and steps in pixels. For a normalized sampler they are divided by the
    // image size, so x = 0.8 becomes 0.8 / 1024; otherwise the factor is 1.
    const Float4 unit =
        sampler.coordinates == normalized ? 1 / Float4{width, height, 1, 1} : Float4{} + 1;
    // `outputs` is one pointer to vectors for the element layout and four planes for the
    // transposed one.
    const auto add = [&](const std::string& layout, auto entry, auto... outputs) {
      const auto body = [=] {
        for (int k = 0; k < height; ++k)
          entry(&memory.flat, 0, count, outputs..., (origin + between * float(k)) * unit,
                step * unit);
      };
      // The table compares costs per pixel, so runs shorter than a row can still be set against
      // the whole image.
      cases.push_back(
          {"run " + what + layout, height * count, body, widen_image, sampler.filter == linear});
    };
    add(", element", element.read_array_2d_ff[sampler], memory.vectors());
    add(", transposed", transposed.read_array_2d_ff[sampler], memory.plane(0), memory.plane(1),
        memory.plane(2), memory.plane(3));
  }

  void add_3d_reads(const std::string& what, Sampler sampler) {
    const auto at = scattered_over(memory.solid);
    const auto add = [&](const std::string& name, auto loop, auto entry) {
      // `bilinear` keeps its default even for a linear sampler, since the scalar sampler blends
      // only two axes.
      cases.push_back(
          {name, run_length, [=] { loop(entry, memory.solid, *at, memory.floats); }, widen_row});
    };
    add("read 3D " + what, loops.read, transposed.read_3d_ff[sampler]);
    add("read4 3D " + what + ", element", loops.read4_3d, element.read4_3d_ff[sampler]);
    add("read4 3D " + what + ", transposed", loops.read4_3d, transposed.read4_3d_ff[sampler]);
  }
};

} // namespace

std::vector<Case> cases_for(host::Build build, host::Tables tables) {
  // Indexed by the value of `build`, so the order must follow that of host::Build; at() throws for
  // a value past the end.
  const std::array loops{&sse3_loops, &sse41_loops, &avx10_loops};
  Catalogue all{*loops.at(std::size_t(build)), *tables.element, *tables.transposed};
  all.add_yardsticks();
  all.add_writes();

  const auto scattered = scattered_over(memory.flat);
  all.add_reads("nearest consecutive", {unnormalized, nearest, clamp_edge}, along_rows(1));
  all.add_reads("nearest scattered", {unnormalized, nearest, clamp_edge}, scattered);
  all.add_3d_reads("nearest", {unnormalized, nearest, clamp_edge});

  const Sampler bilinear{unnormalized, linear, clamp_edge}, bordered{unnormalized, linear, clamp};
  // At y = 0.3 the taps are rows -1 and 0, so under clamp each read blends the border colour with
  // a real row.
  const auto across_border = make_points([](int k) { return Float4{0.8F + float(k % 4), 0.3F}; });
  all.add_reads("linear consecutive", bilinear, along_rows(1));
  all.add_reads("linear stride two", bilinear, along_rows(2));
  all.add_reads("linear scattered", bilinear, scattered);
  all.add_reads("linear across the border", bordered, across_border);
  all.add_3d_reads("linear", bilinear);
  all.add_3d_reads("linear clamp", bordered);

  // The slanted runs start in the upper part of the image, so that they stay inside.

  const Float4 corner{0.8F, 0.8F}, slant{0.9F, 0.1F}, closer{0, 0.58F};
  all.add_runs("nearest clamp (1, 0)", {unnormalized, nearest, clamp}, corner, Float4{1, 0});
  all.add_runs("nearest clamp_edge (1, 0)", {unnormalized, nearest, clamp_edge}, corner,
               Float4{1, 0});
  all.add_runs("linear (1, 0)", bilinear, corner, Float4{1, 0});
  // Runs right to left from 1023.3 down to 0.3, where the lower tap would be column -1 and
  // clamp_edge takes effect.
  all.add_runs("linear (-1, 0)", bilinear, Float4{1023.3F, 0.8F}, Float4{-1, 0});
  // 512 steps of two end at 1022.8, whose taps are the last two columns.
  all.add_runs("linear (2, 0)", bilinear, corner, Float4{2, 0}, Float4{0, 1}, 512);
  all.add_runs("linear (3, 0)", bilinear, corner, Float4{3, 0}, Float4{0, 1}, 340);
  all.add_runs("linear (0.66, 0)", bilinear, corner, Float4{0.66F, 0});
  // The last run starts at y = 0.8 + 255 * 0.58 = 148.7 and climbs 102.3 more, ending near 251,
  // still inside 256 rows.
  all.add_runs("linear clamp_edge (0.9, 0.1)", bilinear, corner, slant, closer);
  all.add_runs("linear clamp (0.9, 0.1)", bordered, corner, slant, closer);
  all.add_runs("linear clamp_repeat (0.9, 0.1)", {normalized, linear, clamp_repeat}, corner, slant,
               closer);
  all.add_runs("linear clamp_repeat (1, 0)", {normalized, linear, clamp_repeat}, corner,
               Float4{1, 0});
  all.add_runs("linear clamp_edge (1, 1)", bilinear, corner, Float4{1, 1}, Float4{1, 0}, 252);
  // Goes up from row 254.8 to 3.8 in 252 pixels, so even under clamp no tap meets the border.
  all.add_runs("linear clamp (-1, -1)", bordered, Float4{600.8F, 254.8F}, Float4{-1, -1},
               Float4{1, 0}, 252);
  return all.cases;
}

} // namespace uint16_rgba::bench
