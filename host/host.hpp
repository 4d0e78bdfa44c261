// A small stand-in for a real host, for the tests, the example and the benchmark.
#pragma once

#include "uint16_rgba/uint16_rgba.hpp"

#include <array>
#include <memory>
#include <string>

namespace uint16_rgba::host {

enum class Build { SSE3, SSE41, AVX10 };

inline constexpr std::array all_builds{Build::SSE3, Build::SSE41, Build::AVX10};

// The suffix of the build's symbols.
std::string name_of(Build build);

bool processor_runs(Build build);

// The fastest build that this processor runs. Throws std::runtime_error without SSE3.
Build best_build();

struct Tables {
  const ElementTable* element;
  const TransposedTable* transposed;
};

// The loaded module. A missing file or table throws std::runtime_error.
class Module {
public:
  explicit Module(const std::string& file);

  // Valid while the Module lives.
  [[nodiscard]] Tables tables(Build build) const;

private:
  [[nodiscard]] const void* table(const std::string& symbol) const;

  std::string path;
  std::unique_ptr<void, int (*)(void*)> handle;
};

struct Size {
  int width = 1, height = 1, depth = 1;
};

// Describes pixels that the caller owns, with constant blocks that outlive every descriptor.
// Throws std::invalid_argument for a size that a descriptor cannot hold.
ImageDescriptor describe(void* pixels, Size size, std::int64_t row_pitch, std::int64_t slice_pitch);

// The same for rows and slices without gaps.
ImageDescriptor describe(void* pixels, Size size);

} // namespace uint16_rgba::host
