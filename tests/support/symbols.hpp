// The built module as a file.
#pragma once

#include <link.h>
#include <span>
#include <string>
#include <vector>

namespace uint16_rgba::test {

struct Symbol {
  std::string name;
  ElfW(Sym) entry;
};

class ModuleFile {
public:
  ModuleFile();

  [[nodiscard]] std::span<const ElfW(Shdr)> sections() const;

  template <class T> [[nodiscard]] std::span<const T> contents(const ElfW(Shdr) & section) const {
    return {reinterpret_cast<const T*>(&bytes[section.sh_offset]), section.sh_size / sizeof(T)};
  }

  // The named symbols of the SHT_SYMTAB or SHT_DYNSYM section.
  [[nodiscard]] std::vector<Symbol> symbols(unsigned section_type) const;

  // The name of the local function that holds this address of the loaded module.
  [[nodiscard]] std::string function_at(const void* address) const;

private:
  std::string bytes;
  std::vector<Symbol> all_symbols;
};

} // namespace uint16_rgba::test
