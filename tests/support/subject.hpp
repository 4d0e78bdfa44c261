// One build of the module under test, reached through its tables alone.
#pragma once

#include "tests/support/types.hpp"
#include "tests/support/wide_calls.hpp"

namespace uint16_rgba::test {

struct Subject {
  explicit Subject(Build chosen);

  [[nodiscard]] Colour read(const ImageDescriptor&, Sampler, Shape, Float4 coordinates) const;
  [[nodiscard]] Colours read4(const ImageDescriptor&, Sampler, Layout, Shape, const Group&) const;
  [[nodiscard]] Colours read8(const ImageDescriptor&, Sampler, Layout, const Group& low,
                              const Group& high) const;

  // Whole groups, out of buffers that end at a fence. Throws if the read stores before them, leaves
  // a float of them unset, or returns anything but 0.
  [[nodiscard]] Colours read_array(const ImageDescriptor&, Sampler, Layout,
                                   const BatchedRun&) const;

  // The three type codes of a nearest read, each result converted to float.
  [[nodiscard]] Colours read_typed(const ImageDescriptor&, Sampler, Shape, Float4) const;
  [[nodiscard]] Colours read_typed(const ImageDescriptor&, Sampler, Shape, Int4) const;

  // Four or eight pixels by write4 or write8.
  void write_vectors(const ImageDescriptor&, Layout, Int4 at, const Colours&) const;

  // From sources that end at a fence. Returns the entry point's result.
  [[nodiscard]] int write_array(const ImageDescriptor&, Layout, int x, int y, const Colours&) const;

  Build build;
  const ElementTable& element;
  const TransposedTable& transposed;
  const WideCalls& wide;
};

// Bit for bit, except that all NaNs are alike.
bool same(const Colour& a, const Colour& b);

} // namespace uint16_rgba::test
