/*
 * Wraps the entry points in plain functions that pass wide vectors through memory, so that callers
 * need no eight-lane type. CALLS is the name this table is given when the file is compiled.
 */
#include "tests/support/wide_calls.hpp"

#include <cstring>

namespace uint16_rgba::test {
namespace {

template <class T> void copy_out(void* to, T value) { std::memcpy(to, &value, sizeof value); }

// Copying asks no 32-byte alignment of the source.
Float8 eight_at(const void* from) {
  Float8 vector;
  std::memcpy(&vector, from, sizeof vector);
  return vector;
}

} // namespace

constinit const WideCalls CALLS{
    [](Read4_2d* read, const ImageDescriptor* image, const Float4* c, void* result) {
      copy_out(result, read(image, c[0], c[1]));
    },
    [](Read4_3d* read, const ImageDescriptor* image, const Float4* c, void* result) {
      copy_out(result, read(image, c[0], c[1], c[2]));
    },
    [](Read8* read, const ImageDescriptor* image, const Float4* c, void* result) {
      copy_out(result, read(image, eight_at(c), eight_at(c + 2)));
    },
    [](Write8* write, const ImageDescriptor* image, const float* v, Int4 coordinates) {
      // Takes 32 floats, eight for each vector.
      write(image, eight_at(v), eight_at(v + 8), eight_at(v + 16), eight_at(v + 24), coordinates);
    }};

} // namespace uint16_rgba::test
