/*
 * Reads the whole module file into memory and finds its sections and symbols by the offsets in its
 * ELF headers. The symbol table is gathered once, after the bytes, and serves to name addresses in
 * the loaded module.
 */
#include "tests/support/symbols.hpp"

#include <dlfcn.h>
#include <fstream>
#include <sstream>

namespace uint16_rgba::test {

ModuleFile::ModuleFile() {
  std::ostringstream whole;
  whole << std::ifstream(MODULE_PATH, std::ios::binary).rdbuf();
  bytes = whole.str();
  all_symbols = symbols(SHT_SYMTAB);
}

std::span<const ElfW(Shdr)> ModuleFile::sections() const {
  const auto* header = reinterpret_cast<const ElfW(Ehdr)*>(&bytes.at(0));
  // Throws if the file could not be read, as the bytes are then empty.
  return {reinterpret_cast<const ElfW(Shdr)*>(&bytes.at(header->e_shoff)), header->e_shnum};
}

std::vector<Symbol> ModuleFile::symbols(unsigned section_type) const {
  std::vector<Symbol> found;
  for (const auto& section : sections()) {
    if (section.sh_type != section_type) continue;
    // A symbol section links to the string table that holds its names.
    const auto names = contents<char>(sections()[section.sh_link]);
    for (const auto& entry : contents<ElfW(Sym)>(section))
      if (entry.st_name != 0) found.push_back({&names[entry.st_name], entry});
  }
  return found;
}

std::string ModuleFile::function_at(const void* address) const {
  Dl_info place{};
  if (dladdr(address, &place) == 0) return "(not in any module)";
  // Symbol values count from the load base. Any address inside a function finds it, not just its
  // entry.
  const auto offset = std::uintptr_t(address) - std::uintptr_t(place.dli_fbase);
  for (const auto& [name, entry] : all_symbols)
    if (entry.st_info == ELF64_ST_INFO(STB_LOCAL, STT_FUNC) && offset >= entry.st_value &&
        offset < entry.st_value + entry.st_size)
      return name;
  return "(no local function)";
}

} // namespace uint16_rgba::test
