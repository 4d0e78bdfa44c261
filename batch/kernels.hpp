// The inside run: groups whose taps all lie in the image at fixed distances, with fixed weights.
// A kernel gives one group of one row after another, and loads only that group's taps.
#pragma once

#include "batch/run.hpp"

namespace uint16_rgba::BUILD {

// A kernel is compiled for a step of so many pixels along a row, or for this: any stride in bytes.
inline constexpr int any_stride = 0;

template <class Layout, int step, bool blends_x> class StridedKernel {
public:
  StridedKernel(Layout chosen, const std::byte* at, std::ptrdiff_t bytes, Float16 spread_weight)
      : layout(chosen), start(at), stride(step == any_stride ? bytes : step * pixel_size),
        weight(spread_weight) {}

  Float16 operator()() {
    const std::byte* const at = start + done;
    done += 4 * stride;
    if constexpr (blends_x) return blend_pairs(layout, strided(at, stride), weight);
    else if constexpr (step == 1) return to_float(layout.load_run(at));

    else return to_float(layout.load_pixels(strided(at, stride)));
  }

private:
  Layout layout;
  const std::byte* start;
  std::ptrdiff_t stride, done = 0;
  Float16 weight;
};

// Which of the two rows of a blend are in the image. The other is the border colour.
enum class Rows : std::uint8_t { single, both, top_only, bottom_only };

struct InsideRun {
  std::size_t from, to;  // groups
  Offset start;          // the first work-item's lower x tap, in the first row that is loaded
  std::ptrdiff_t stride; // bytes between work-items
  Rows rows;
  Float4 weight; // x and y
};

// Both rows in one pass. `kernel_at` makes a kernel for the row that starts at an offset.
template <class Output, class MakeKernel>
void blend_run(const ImageDescriptor& image, Output out, InsideRun run, MakeKernel kernel_at) {
  const auto store_groups = [&](auto value) {
    for (std::size_t group = run.from; group < run.to; ++group)
      out.store_group(group, Output::Layout::finish(value()));
  };
  const Float16 weight = Output::Layout::spread(splat(run.weight[1]));
  auto row = kernel_at(run.start);
  switch (run.rows) {
  case Rows::single: return store_groups(row);
  case Rows::bottom_only: return store_groups([&] { return lerp(Float16{}, row(), weight); });
  case Rows::top_only:
    return store_groups([&] {
      const Float16 top = row();
      return top - weight * top; // a lerp towards 0 would round differently in directed modes
    });
  case Rows::both:
    auto bottom = kernel_at(run.start + offset_of(image, 0, 1));
    return store_groups([&] { return lerp(row(), bottom(), weight); });
  }
}

template <class Kernel, class Output>
[[gnu::noinline]] void run_kernel(const ImageDescriptor& image, Output out, InsideRun run) {
  const typename Output::Layout layout(image);
  blend_run(image, out, run, [&](Offset start) {
    return Kernel(layout, pixel_at(image, start), run.stride, layout.spread(splat(run.weight[0])));
  });
}

template <int step, class Output>
void run_kernel_for(const ImageDescriptor& image, Output out, const InsideRun& run) {
  using Layout = typename Output::Layout;
  if (run.weight[0] == 0) run_kernel<StridedKernel<Layout, step, false>>(image, out, run);
  else if constexpr (step == 1) run_kernel<SlidingKernel<Layout>>(image, out, run);
  else run_kernel<StridedKernel<Layout, step, true>>(image, out, run);
}

// Stores a stretch of groups from its last work-item to its first.
template <class Output> struct Backwards {
  using Layout = typename Output::Layout;

  Output out;
  std::size_t first_plus_last;

  void store_group(std::size_t group, Float16 value) const {
    out.store_group(first_plus_last - group, Layout::reverse(value));
  }
};

// Leftwards, the same kernels start from the run's far end.
template <int step, class Output>
void run_kernel_backwards(const ImageDescriptor& image, Output out, InsideRun run) {
  run.start -= (4 * (run.to - run.from) - 1) * step * pixel_size;
  run_kernel_for<step>(image, Backwards<Output>{out, run.from + run.to - 1}, run);
}

// `step` is that of a row walk, or any_stride.
template <class Output>
void serve_inside(const ImageDescriptor& image, Output out, const InsideRun& run,
                  std::int64_t step) {
  if (run.from >= run.to) return;
  switch (step) {
  case 1: return run_kernel_for<1>(image, out, run);
  case -1: return run_kernel_backwards<1>(image, out, run);
  case 2: return run_kernel_for<2>(image, out, run);
  case -2: return run_kernel_backwards<2>(image, out, run);
  default: return run_kernel_for<any_stride>(image, out, run);
  }
}

} // namespace uint16_rgba::BUILD
