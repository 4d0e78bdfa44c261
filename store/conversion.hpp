// The pixel store conversion: channels are rounded and saturated, never scaled.
#pragma once

#include "rules/layouts.hpp"

namespace uint16_rgba::BUILD {

// Four stored pixels, two in each vector.
struct StoredGroup {
  UInt4 pixels01, pixels23;
};

class Conversion {
public:
  explicit Conversion(const WriteConstants& block) : constants(block) {}

  [[nodiscard]] std::uint64_t pixel(Int4 colour) const {
    const UShort8 packed = pack_saturated(colour, colour, constants);
    return load<std::uint64_t>(&packed);
  }

  // From 2^31 on a channel would pass for negative, so it becomes INT32_MAX.
  [[nodiscard]] std::uint64_t pixel(UInt4 colour) const {
    return pixel((Int4(colour) | Int4(colour) >> 31) & 0x7FFFFFFF);
  }

  [[nodiscard]] std::uint64_t pixel(Float4 colour) const { return pixel(rounded(colour)); }

  template <class Layout> [[nodiscard]] StoredGroup group(Float4, Float4, Float4, Float4) const;

private:
  [[nodiscard]] Float4 store_max() const {
    const auto* address = reinterpret_cast<const std::byte*>(&constants);
    return load<Float4>(address - offsetof(WriteConstantBlock, constants));
  }

  // At most store_max. NaN passes the minimum and comes out negative, like all that must store 0.
  [[nodiscard]] Int4 rounded(Float4 colour) const {
    return round_in_mode(min(store_max(), colour));
  }

  const WriteConstants& constants;
};

template <>
inline StoredGroup Conversion::group<Element>(Float4 p0, Float4 p1, Float4 p2, Float4 p3) const {
  return {UInt4(pack_saturated(rounded(p0), rounded(p1), constants)),
          UInt4(pack_saturated(rounded(p2), rounded(p3), constants))};
}

// The plane pack.
template <>
inline StoredGroup Conversion::group<Transposed>(Float4 r, Float4 g, Float4 b, Float4 a) const {
  const UInt4 rg = join_channels(rounded(r), rounded(g));
  const UInt4 ba = join_channels(rounded(b), rounded(a));
  return {shuffle<0, 4, 1, 5>(rg, ba), shuffle<2, 6, 3, 7>(rg, ba)};
}

} // namespace uint16_rgba::BUILD
