#include "tests/reference/sampling.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace uint16_rgba::test {
namespace {

bool fits_int32(float v) { return v >= -0x1p31F && v < 0x1p31F; }

bool is_array(Shape shape) { return shape == Shape::array_1d || shape == Shape::array_2d; }

} // namespace

Promise Reference::promise(float c, int axis) const {
  const float u = position(c, axis);
  const float extent = image.extent[axis];
  if (sampler.address == clamp) return Promise::exact_value;
  if (sampler.address == clamp_none) {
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

Colour Reference::pixel(std::int64_t x, std::int64_t y, std::int64_t z) const {
  const Int4 last = image.last_index;
  if (image.row_pitch == 0 && sampler.address == clamp_none) y = 0;
  if (x < 0 || x > last[0] || y < 0 || y > last[1] || z < 0 || z > last[2]) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(image.pixels) +
                      std::ptrdiff_t(8 * x + y * image.row_pitch + z * image.slice_pitch);
  Colour colour{};
  for (std::size_t c = 0; c < 4; ++c) colour[c] = float(bytes[2 * c] + 256 * bytes[2 * c + 1]);
  return colour;
}

float Reference::floor(float v) const {
  if (build != Build::SSE3 || fits_int32(v)) return std::floor(v);
  const volatile std::int32_t wrapped = v < 0 ? INT32_MAX : INT32_MIN; // converted in the mode
  return float(wrapped);
}

float Reference::position(float c, int axis) const {
  const float scale = sampler.coordinates == normalized ? image.extent[axis] : 1;
  const float limit = sampler.coordinates == normalized ? 1 : image.extent[axis];
  switch (sampler.address) {
  case clamp_edge: return scale * (std::isnan(c) ? limit : std::clamp(c, 0.0F, limit));
  case clamp_repeat: return scale * (c - std::floor(c));
  case clamp_mirrored_repeat: return scale * std::abs(std::remainder(c, 2.0F));
  default: return scale * c;
  }
}

std::int64_t Reference::nearest_index(float c, int axis) const {
  const float u = position(c, axis);
  if (u >= 0 && u < image.extent[axis]) return std::int64_t(u);
  if (sampler.address == clamp) return -1;
  return sampler.address == clamp_repeat || u < 0 ? 0 : image.last_index[axis];
}

std::int64_t Reference::layer(Shape shape, float c) const {
  if (!is_array(shape) || c < 0) return 0;
  if (!(c < image.extent[2] - 1)) return image.last_index[2];
  return std::int64_t(build == Build::SSE3 ? std::nearbyint(c) : c - std::remainder(c, 1.0F));
}

Colour Reference::read(Shape shape, Int4 c) const {
  const auto index = [&](int axis) {
    const bool clamped = sampler.address == clamp_edge || (axis == 2 && is_array(shape));
    return clamped ? std::clamp(int(c[axis]), 0, int(image.last_index[axis])) : c[axis];
  };
  return pixel(index(0), index(1), shape == Shape::image_2d ? 0 : index(2));
}

Colour Reference::read(Shape shape, Float4 c) const {
  return pixel(nearest_index(c[0], 0), nearest_index(c[1], 1),
               shape == Shape::image_3d ? nearest_index(c[2], 2) : layer(shape, c[2]));
}

Colours Reference::read4(Layout /*layout*/, Shape shape, const Group& group) const {
  Colours colours;
  for (int i = 0; i < 4; ++i)
    colours.push_back(read(shape, Float4{group[0][i], group[1][i], group[2][i]}));
  return colours;
}

} // namespace uint16_rgba::test
