// One axis of an integer-step walk, and the groups at which it meets the image's two edges.
#pragma once

#include "batch/run.hpp"

namespace uint16_rgba::BUILD {

// Work-item k has the taps base + step * k and that plus `spread`, in 64 bits so that none wraps.
class Track {
public:
  Track(const ImageDescriptor& image, const Run& run, const Taps& origin, int axis)
      : step(truncate(run.step)[axis]), spread(origin.upper[axis] - origin.lower[axis]),
        base(origin.lower[axis] + step * run.first), last(image.last_index[axis]),
        groups(run.groups()) {}

  [[nodiscard]] std::int64_t lower_tap(std::size_t group, int lane = 0) const {
    return base + step * (4 * std::int64_t(group) + lane);
  }

  [[nodiscard]] bool stays_in_int32() const {
    const auto fits = [](std::int64_t tap) { return tap > INT32_MIN && tap < INT32_MAX; };
    return fits(base) && fits(lower_tap(groups - 1, 3));
  }

  // Each gives the first group of its kind, or the group count. Later groups are of that kind too.

  // Some tap has passed the entry edge; every tap has.
  [[nodiscard]] std::size_t touches() const { return first_to_reach(0, span()); }
  [[nodiscard]] std::size_t enters() const { return first_to_reach(0, 0); }

  // Some tap has passed the exit edge; every tap has.
  [[nodiscard]] std::size_t leaves() const { return first_to_reach(last + 1, span()); }
  [[nodiscard]] std::size_t gone() const { return first_to_reach(last + 1, 0); }

  // How many pixels past the exit edge the group's foremost tap lies; 0 on the last pixel.
  [[nodiscard]] std::int64_t overhang(std::size_t group) const {
    return rear() + 4 * pace() * std::int64_t(group) + span() - last;
  }

  const std::int64_t step, spread;

private:
  // A backward track is a forward one in the mirrored image: `rear` is the run's hindmost tap,
  // counted from the entry edge.
  [[nodiscard]] std::int64_t pace() const { return step < 0 ? -step : step; }
  [[nodiscard]] std::int64_t rear() const { return step < 0 ? last - (base + spread) : base; }
  [[nodiscard]] std::int64_t span() const { return 3 * pace() + spread; }

  // The first group whose hindmost tap, moved on by `ahead`, is at or beyond `mark`.
  [[nodiscard]] std::size_t first_to_reach(std::int64_t mark, std::int64_t ahead) const {
    const std::int64_t distance = mark - (rear() + ahead), per_group = 4 * pace();
    if (distance <= 0) return 0;
    if (distance > per_group * std::int64_t(groups - 1)) return groups;
    // Both are now within the length of the track, which stays in int32.
    return (std::uint32_t(distance) - 1) / std::uint32_t(per_group) + 1;
  }

  const std::int64_t base, last;
  const std::size_t groups;
};

} // namespace uint16_rgba::BUILD
