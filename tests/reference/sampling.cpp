/*
 * Turns coordinates into colours. position applies the address mode and the scale, nearest_index
 * or linear_axis derives pixel indices from it, and pixel loads them. Under clamp an index outside
 * the image is kept outside, so that pixel returns zeros and the border enters the blends by
 * itself. A single read depends on its own coordinate alone, whereas in read4 the four linear
 * reads share the choice of axes to blend. The order of the float operations is part of the
 * result, because they round in the mode in force.
 */
#include "tests/reference/sampling.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace uint16_rgba::test {
namespace {

// 2^31 itself does not fit, and NaN fails both comparisons.
bool fits_int32(float v) { return v >= -0x1p31F && v < 0x1p31F; }

bool is_array(Shape shape) { return shape == Shape::array_1d || shape == Shape::array_2d; }

} // namespace

Colour lerp(const Colour& a, const Colour& b, float weight, Difference difference) {
  Colour result{};
  for (std::size_t c = 0; c < 4; ++c) {
    // Matters for the sign of zero: if both channels are 0 and rounding is downward, the float
    // difference makes the result -0.0, while the integer one keeps +0.0.
    const bool plus_zero = difference == Difference::of_integers && a[c] == b[c];
    result[c] = a[c] + weight * (plus_zero ? 0 : b[c] - a[c]);
  }
  return result;
}

Promise Reference::promise(float c, int axis) const {
  const float u = position(c, axis);
  const float extent = image.extent[axis];
  if (sampler.address == clamp) return Promise::exact_value;
  if (sampler.address == clamp_none) {
    // From 0.5 to extent - 0.5 both linear taps are inside: with extent 8, u = 7.5 puts both on 7.
    // The negated nearest test accepts NaN.
    const bool inside = sampler.filter == nearest ? !(u <= -1) : u >= 0.5 && u <= extent - 0.5;
    return inside ? Promise::exact_value : Promise::nothing;
  }
  bool exact = sampler.address == clamp_edge || std::isfinite(c);
  if (build == Build::SSE3 && sampler.address == clamp_repeat) exact = fits_int32(c);
  if (build == Build::SSE3 && sampler.address == clamp_mirrored_repeat)
    exact = fits_int32(c / 2) && std::fegetround() == FE_TONEAREST;
  if (sampler.filter == linear && u - 0.5F == extent) exact = false; // only beyond 2^23 pixels
  return exact ? Promise::exact_value : Promise::stays_inside;
}

bool Reference::inside(std::int64_t index, int axis) const {
  return index >= 0 && index <= image.last_index[axis];
}

Colour Reference::pixel(std::int64_t x, std::int64_t y, std::int64_t z) const {
  if (!inside(x, 0) || !inside(y, 1) || !inside(z, 2)) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(image.pixels) +
                      std::ptrdiff_t(8 * x + y * image.row_pitch + z * image.slice_pitch);
  Colour colour{};
  // Low byte first, so 0x34, 0x12 gives 52 + 256 * 18 = 4660. Reading bytes asks for no alignment.
  for (std::size_t c = 0; c < 4; ++c) colour[c] = float(bytes[2 * c] + 256 * bytes[2 * c + 1]);
  return colour;
}

float Reference::floor(float v) const {
  if (build != Build::SSE3 || fits_int32(v)) return std::floor(v);
  // NaN takes the INT32_MIN branch. INT32_MAX has no exact float and becomes 2^31 to nearest but
  // 2147483520 downward, so volatile keeps the conversion at run time.
  const volatile std::int32_t wrapped = v < 0 ? INT32_MAX : INT32_MIN; // converted in the mode
  return float(wrapped);
}

float Reference::position(float c, int axis) const {
  const float scale = sampler.coordinates == normalized ? image.extent[axis] : 1;
  const float limit = sampler.coordinates == normalized ? 1 : image.extent[axis];
  switch (sampler.address) {
  case clamp_edge: return scale * (std::isnan(c) ? limit : std::clamp(c, 0.0F, limit));
  // Gives 0.75 for -0.25. A tiny negative c can round to exactly 1, which nearest_index then wraps
  // to 0.
  case clamp_repeat: return scale * (c - std::floor(c));
  // The remainder lies between -1 and 1, so 1.25 becomes -0.75 and then 0.75.
  case clamp_mirrored_repeat: return scale * std::abs(std::remainder(c, 2.0F));
  default: return scale * c;
  }
}

std::int64_t Reference::nearest_index(float c, int axis) const {
  const float u = position(c, axis);
  if (u >= 0 && u < image.extent[axis]) return std::int64_t(u);
  if (sampler.address == clamp) return -1;
  // Reached by u at the extent or beyond, below 0, or NaN. NaN gives 0 under clamp_repeat and the
  // last index otherwise.
  return sampler.address == clamp_repeat || u < 0 ? 0 : image.last_index[axis];
}

std::int64_t Reference::layer(Shape shape, float c) const {
  if (!is_array(shape) || c < 0) return 0;
  if (!(c < image.extent[2] - 1)) return image.last_index[2];
  // nearbyint follows the rounding mode, while remainder always rounds to nearest even: 1.5 gives
  // 2 by the second form, but 1 by the first when rounding downward.
  return std::int64_t(build == Build::SSE3 ? std::nearbyint(c) : c - std::remainder(c, 1.0F));
}

Colour Reference::read(Shape shape, Int4 c) const {
  const auto index = [&](int axis) {
    const bool clamped = sampler.address == clamp_edge || (axis == 2 && is_array(shape));
    return clamped ? std::clamp(int(c[axis]), 0, int(image.last_index[axis])) : c[axis];
  };
  return pixel(index(0), index(1), shape == Shape::image_2d ? 0 : index(2));
}

Axis Reference::taps_around(float u) const {
  const float t = u - 0.5F;
  const float whole = floor(t);
  // A value outside the range, or NaN, becomes INT32_MIN, far to the left of the image.
  const std::int64_t lower = fits_int32(whole) ? std::int64_t(whole) : INT32_MIN;
  // For u = 3.75 the taps are 3 and 4 with weight 0.25; for u = 3.5 both are 3 with weight 0.
  return {lower, t == whole ? lower : lower + 1, t - whole};
}

Axis Reference::linear_axis(float c, int axis) const {
  Axis taps = taps_around(position(c, axis));
  const std::int64_t last = image.last_index[axis];
  for (std::int64_t* index : {&taps.lower, &taps.upper}) {
    // Too large an index becomes -1, and negative ones stay. Repeating with last 7 maps -1 to 7
    // and 8 to 0.
    if (sampler.address == clamp) *index = *index > last ? -1 : *index;
    else if (sampler.address == clamp_repeat) *index = (*index + last + 1) % (last + 1);
    else *index = std::clamp<std::int64_t>(*index, 0, last);
  }
  return taps;
}

Colour Reference::bilinear(Axis x, Axis y, std::int64_t z, bool blend_x, bool blend_y,
                           Difference difference) const {
  const auto row = [&](std::int64_t j) {
    const Colour left = pixel(x.lower, j, z);
    return blend_x ? lerp(left, pixel(x.upper, j, z), x.weight, difference) : left;
  };
  // `difference` applies to the blends along x alone.
  return blend_y ? lerp(row(y.lower), row(y.upper), y.weight) : row(y.lower);
}

Colour Reference::read_linear(Shape shape, Float4 c) const {
  const auto along = [&](int axis, auto value) {
    const Axis taps = linear_axis(c[axis], axis);
    const auto side = [&](std::int64_t i) { return inside(i, axis) ? value(i) : Colour{}; };
    return taps.lower == taps.upper ? side(taps.lower)
                                    : lerp(side(taps.lower), side(taps.upper), taps.weight);
  };
  const auto slice = [&](std::int64_t z) {
    return along(1, [&](std::int64_t y) {
      return along(0, [&](std::int64_t x) { return pixel(x, y, z); });
    });
  };
  if (shape == Shape::image_3d) return along(2, slice);
  const Axis x = linear_axis(c[0], 0);
  const bool one_row = shape == Shape::image_1d || shape == Shape::array_1d;
  // Blending the zeros could give -0.0 when rounding downward; this returns +0.0.
  if (one_row && !inside(x.lower, 0) && !inside(x.upper, 0)) return {};
  return slice(layer(shape, c[2]));
}

Colour Reference::read(Shape shape, Float4 c) const {
  if (sampler.filter == linear) return read_linear(shape, c);
  return pixel(nearest_index(c[0], 0), nearest_index(c[1], 1),
               shape == Shape::image_3d ? nearest_index(c[2], 2) : layer(shape, c[2]));
}

Colours Reference::read4(Layout layout, Shape shape, const Group& group) const {
  Colours colours(4);
  if (sampler.filter == nearest) {
    for (int i = 0; i < 4; ++i)
      colours[i] = read(shape, Float4{group[0][i], group[1][i], group[2][i]});
    return colours;
  }
  std::array<Axis, 4> x{}, y{};
  // One work-item with two distinct taps on an axis makes the whole group blend along it.
  bool blend_x = false, blend_y = false, stride_two = layout == Layout::element;
  for (int i = 0; i < 4; ++i) {
    x[i] = linear_axis(group[0][i], 0);
    y[i] = linear_axis(group[1][i], 1);
    blend_x |= x[i].lower != x[i].upper;
    blend_y |= y[i].lower != y[i].upper;
    // Holds for lower columns such as 3, 5, 7, 9 on shared rows, with no index negative.
    stride_two &= x[i].lower - x[0].lower - i == i && x[i].upper == x[i].lower + 1 &&
                  y[i].lower == y[0].lower && y[i].upper == y[0].upper &&
                  std::min({x[i].lower, y[i].lower, y[i].upper}) >= 0;
  }
  for (int i = 0; i < 4; ++i) {
    if (shape == Shape::image_3d) {
      const Axis z = linear_axis(group[2][i], 2);
      colours[i] = lerp(bilinear(x[i], y[i], z.lower, true, true),
                        bilinear(x[i], y[i], z.upper, true, true), z.weight);
    } else {
      colours[i] = bilinear(x[i], y[i], 0, blend_x, blend_y,
                            stride_two ? Difference::of_integers : Difference::of_floats);
    }
  }
  return colours;
}

} // namespace uint16_rgba::test
