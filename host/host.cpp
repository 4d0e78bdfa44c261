/*
 * Finds the fastest build the processor runs, opens the module through the dynamic loader and
 * looks up a build's two tables by symbol name. Separately, it fills the descriptors that the
 * table entries read. Failures surface as exceptions, so a returned value needs no check.
 */
#include "host/host.hpp"

#include <dlfcn.h>
#include <stdexcept>

namespace uint16_rgba::host {

std::string name_of(Build build) {
  // Indexed by the enumerator's value, so the order must match Build; `at` throws for a value
  // beyond the last name.
  constexpr std::array names{"SSE3", "SSE41", "AVX10"};
  return names.at(static_cast<std::size_t>(build));
}

bool processor_runs(Build build) {
  switch (build) {
  case Build::SSE3: return __builtin_cpu_supports("sse3");
  case Build::SSE41: return __builtin_cpu_supports("sse4.1");
  case Build::AVX10: return __builtin_cpu_supports("avx"); // includes the system's support
  }
  return false;
}

Build best_build() {
  // Fastest first, because the first match wins.
  for (const Build build : {Build::AVX10, Build::SSE41, Build::SSE3})
    if (processor_runs(build)) return build;
  throw std::runtime_error("uint16_rgba needs a processor with SSE3, and this one has none");
}

Module::Module(const std::string& file)
    : path(file), handle(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL), dlclose) {
  // An empty handle never reaches dlclose.
  if (!handle) throw std::runtime_error(std::string("cannot load the module: ") + dlerror());
}

Tables Module::tables(Build build) const {
  const std::string suffix = "_" + name_of(build);
  // The casts check nothing: the symbol name alone vouches for the layout. SSE41 looks up
  // __FunctionTable_SSE41 and __FunctionTableTransposed_SSE41.
  return {static_cast<const ElementTable*>(table("__FunctionTable" + suffix)),
          static_cast<const TransposedTable*>(table("__FunctionTableTransposed" + suffix))};
}

const void* Module::table(const std::string& symbol) const {
  const void* address = dlsym(handle.get(), symbol.c_str());
  if (address == nullptr) throw std::runtime_error(path + " has no table " + symbol);
  return address;
}

ImageDescriptor describe(void* pixels, Size size, std::int64_t row_pitch,
                         std::int64_t slice_pitch) {
  // Static, since descriptors keep pointers to both blocks after the return.
  static constexpr ReadConstants read_block;
  static constexpr WriteConstantBlock write_block;
  for (const int length : {size.width, size.height, size.depth})
    if (length < 1 || length > 1 << 24)
      throw std::invalid_argument("an image has 1 to 2^24 pixels on each axis");
  return {.last_index = {size.width - 1, size.height - 1, size.depth - 1, 0},
          .extent = {float(size.width), float(size.height), float(size.depth), 0},
          .row_pitch = row_pitch,
          .slice_pitch = slice_pitch,
          .pixels = pixels,
          .constants = &read_block,
          .conversion_constants = &write_block.constants};
}

ImageDescriptor describe(void* pixels, Size size) {
  // Widened first: 2^24 by 2^24 pixels make a slice pitch of 2^51.
  const std::int64_t row_pitch = std::int64_t{8} * size.width;
  return describe(pixels, size, row_pitch, row_pitch * size.height);
}

} // namespace uint16_rgba::host
