// The tables as a host sees them: a name in every slot, traps, exports, and nothing else.
#include "tests/support/harness.hpp"
#include "tests/support/symbols.hpp"

#include <csetjmp>
#include <csignal>
#include <map>
#include <set>

namespace uint16_rgba::test {
namespace {

using Tables = EachBuild;
INSTANTIATE_FOR_EACH_BUILD(Tables);

// In slot order. A read stands for a block of 256 slots.
const std::vector<std::string> element_order{
    "read4_2d_ff",       "read4_3d_ff", "write4_2d_fi", "read_array_2d_ff",
    "write_array_2d_fi", "read8_2d_ff", "write8_2d_fi"};
const std::vector<std::string> transposed_order{
    "read_1d_ff",     "read_2d_fi",    "read_2d_ff",     "read4_2d_ff",      "read_3d_fi",
    "read_3d_ff",     "read4_3d_ff",   "read_1d_arr_ff", "read_2d_arr_fi",   "read_2d_arr_ff",
    "write_2d_fi",    "write4_2d_fi",  "write_3d_fi",    "read_array_2d_ff", "write_array_2d_fi",
    "read_2d_ii",     "read_2d_if",    "read_3d_ii",     "read_3d_if",       "read_2d_arr_ii",
    "read_2d_arr_if", "write_2d_ii",   "write_3d_ii",    "read_2d_ui",       "read_2d_uf",
    "read_3d_ui",     "read_3d_uf",    "read_2d_arr_ui", "read_2d_arr_uf",   "write_2d_ui",
    "write_3d_ui",    "convert_pixel", "read8_2d_ff",    "write8_2d_fi",     "write8_array_2d_fi"};

// Empty for an index that the type code serves.
std::string broken_rule(const std::string& type_code, int s) {
  const auto among = [s](const std::set<int>& indices) { return indices.contains(s); };
  // The first rule that matches gives the name, so the order counts. Index 19 breaks the
  // clamp_repeat rule for "fi", the nearest filter rule for "if", and the normalized coordinates
  // rule for "ff".
  if (s >= 192) return "unknown_mip_mode";
  if (s >= 128) return "anisotropic_mip_filtering_is_not_a_feature_of_OpenCL_1_0";
  if (s >= 64) return "linear_mip_filtering_is_not_a_feature_of_OpenCL_1_0";
  if (s >= 48) return "unknown_filter_mode";
  if (s >= 32) return "anisotropic_filtering_is_not_a_feature_of_OpenCL_1_0";
  // The low three bits are the address mode, bit 3 stands for normalized coordinates and bit 4 for
  // the linear filter.
  if (s % 8 >= 5) return "unknown_address_mode";
  // The second letter is the type of the coordinates. For integers just 0, 1 and 2 get past these
  // four rules.
  if (type_code[1] == 'i') {
    if (among({3, 11, 19, 27})) return "integer_coords_may_not_use_clamp_repeat";
    if (among({4, 12, 20, 28})) return "integer_coords_may_not_use_clamp_mirrored_repeat";
    if (among({8, 9, 10, 24, 25, 26})) return "integer_coords_may_not_use_normalized_coords";
    if (among({16, 17, 18})) return "integer_coords_must_use_nearest_filter_mode";
  }
  if (type_code != "ff" && s >= 16)
    return "read_imagei_and_read_imageu_must_use_nearest_filter_mode";
  if (among({3, 19})) return "clamp_repeat_must_use_normalized_coords";
  if (among({4, 20})) return "clamp_mirrored_repeat_must_use_normalized_coords";
  return "";
}

std::string read_name(std::string family, int s, const std::string& ending) {
  // Taken before the family is edited and extended below.
  const std::string type_code = family.substr(family.size() - 2);
  if (const std::string rule = broken_rule(type_code, s); !rule.empty())
    return "__illegal_sampler_mode__" + rule;
  // A 1D slot holds the 2D function, except for the linear filter with clamp: 17 is 16 + 1, and 25
  // is 16 + 8 + 1.
  if (family.starts_with("read_1d") && s != 17 && s != 25) family[5] = '2';
  // Names with integer coordinates carry neither part. For "read_2d_ff", index 26 is 16 + 8 + 2
  // and gives "__read_2d_ff_normalized_linear_clamp_edge" before the ending.
  if (type_code[1] == 'f')
    family +=
        std::string(s & 8 ? "_normalized" : "_unnormalized") + (s & 16 ? "_linear" : "_nearest");
  const std::array modes{"_clamp_none", "_clamp", "_clamp_edge", "_clamp_repeat",
                         "_clamp_mirrored_repeat"};
  // Cannot run past the array, as remainders from 5 up were named as traps above.
  return "__" + family + modes.at(s % 8) + ending;
}

std::string write_name(const std::string& family, const std::string& ending) {
  return "__" + family + (family == "convert_pixel" ? "" : "_clamp_none") + ending;
}

std::vector<std::string> slot_names(const std::vector<std::string>& order,
                                    const std::string& ending) {
  // Four reads and three writes make 4 * 256 + 3 = 1027 element names; 24 reads and 11 others make
  // 6155 transposed ones.
  std::vector<std::string> names;
  for (const std::string& family : order) {
    if (family.starts_with("read"))
      for (int s = 0; s < 256; ++s) names.push_back(read_name(family, s, ending));
    else names.push_back(write_name(family, ending));
  }
  return names;
}

template <class Table> std::span<void* const> slots_of(const Table& table) {
  // Takes the table for a bare array of pointers, so it must hold nothing else. The span refers to
  // the table itself.
  return {reinterpret_cast<void* const*>(&table), sizeof table / sizeof(void*)};
}

TEST_P(Tables, EverySlotBearsItsName) {
  const ModuleFile file;
  std::map<void*, std::string> known;
  const auto check = [&](std::span<void* const> slots, const std::vector<std::string>& names) {
    ASSERT_EQ(slots.size(), names.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {

      // Looking up a name scans the symbols, and many slots share one trap, so each address is
      // looked up once.
      if (!known.contains(slots[i])) known[slots[i]] = file.function_at(slots[i]);
      ASSERT_EQ(known[slots[i]], names[i]) << "slot " << i;
    }
  };
  const std::string ending = "_uint16_rgba_" + host::name_of(GetParam());
  check(slots_of(subject.element), slot_names(element_order, ending));
  check(slots_of(subject.transposed), slot_names(transposed_order, "_transposed" + ending));
}

sigjmp_buf after_fault;
// Volatile because the handler sets it and it is read after the jump.
void* volatile fault_address;

// Where the call raised the signal, or null when it came back.
template <class Call> void* fault_of(int signal, Call call) {
  // The jump out of the handler skips destructors, so the call must own nothing that needs one.
  struct sigaction handler {
  }, previous{};
  handler.sa_flags = SA_SIGINFO;
  handler.sa_sigaction = [](int, siginfo_t* info, void*) {
    fault_address = info->si_addr;
    // Returning instead would run the faulting instruction again.
    siglongjmp(after_fault, 1);
  };
  fault_address = nullptr;
  sigaction(signal, &handler, &previous);
  // The 1 saves the signal mask. The signal is blocked while its handler runs, and without
  // restoring the mask a second fault would end the process.
  if (sigsetjmp(after_fault, 1) == 0) call();
  sigaction(signal, &previous, nullptr);
  return fault_address;
}

TEST_P(Tables, EachTrapFaultsUnderItsOwnName) {
  const ModuleFile file;
  const std::span slots = slots_of(subject.transposed);
  int traps = 0;
  // The set leaves one call for each distinct entry.
  for (void* const entry : std::set(slots.begin(), slots.end())) {
    const std::string name = file.function_at(entry);
    if (!name.starts_with("__illegal_sampler_mode__")) continue;
    // For SIGILL the fault address is that of the instruction, so the trap must stop inside its
    // own body to get its own name back.
    EXPECT_EQ(file.function_at(fault_of(SIGILL, reinterpret_cast<Trap*>(entry))), name);
    ++traps;
  }
  // Six rules hold for every type code, four for integer coordinates, one for integer results, and
  // two for "ff" alone.
  EXPECT_EQ(traps, 13);
}

TEST(File, NoTwoBuildsShareAnEntry) {
  // emplace keeps the first owner, so an entry met again must belong to the same build; repeats
  // within a build pass. Nothing is called, so every processor can check all builds.
  std::map<void*, Build> owners;
  for (const Build build : host::all_builds)
    for (const auto slots : {slots_of(Subject(build).element), slots_of(Subject(build).transposed)})
      for (void* const entry : slots) ASSERT_EQ(owners.emplace(entry, build).first->second, build);
}

TEST_P(Tables, AreReadOnlyOnceLoaded) {
  // Tries the first element slot and the last transposed one. The store puts back the value
  // already there, so it would change nothing if it succeeded, and volatile keeps it from being
  // dropped.
  for (void* const* slot :
       {&slots_of(subject.element).front(), &slots_of(subject.transposed).back()})
    EXPECT_EQ(fault_of(SIGSEGV, [slot] { *const_cast<void* volatile*>(slot) = *slot; }), slot);
}

// A sanitizer adds data, imports and start-up code of its own.
#if !__has_feature(address_sanitizer)

TEST(File, ExportsSixTablesBackToBackInTheirOwnSection) {
  const ModuleFile file;
  // Keyed by address, so the first export is the lowest table.
  std::map<std::size_t, Symbol> exports;
  for (const Symbol& symbol : file.symbols(SHT_DYNSYM))
    if (symbol.entry.st_shndx != SHN_UNDEF) exports.emplace(symbol.entry.st_value, symbol);
  ASSERT_EQ(exports.size(), 6U);

  const auto& section = file.sections()[exports.begin()->second.entry.st_shndx];
  // Walks from the start of the section. A gap or a table out of order leaves no export at the
  // expected address, and the empty name then fails.
  std::size_t address = section.sh_addr;
  for (const std::string build : {"_AVX10", "_SSE3", "_SSE41"})
    for (const auto& [table, slots] :
         {std::pair{"__FunctionTable", 1027}, {"__FunctionTableTransposed", 6155}}) {
      EXPECT_EQ(exports[address].name, table + build);
      EXPECT_EQ(exports[address].entry.st_size, slots * sizeof(void*));
      address += slots * sizeof(void*);
    }
  // The last table must end where the section does, which leaves no room for other data.
  EXPECT_EQ(address, section.sh_addr + section.sh_size);
}

TEST(File, HasNoStartUpCodeStateOrRuntime) {
  const ModuleFile file;
  for (const auto& section : file.sections()) {
    if (section.sh_type != SHT_DYNAMIC) continue;
    // The mere presence of a tag fails, whatever its value.
    for (const auto& entry : file.contents<ElfW(Dyn)>(section))
      for (const int tag : {DT_INIT, DT_FINI, DT_INIT_ARRAY, DT_FINI_ARRAY, DT_TEXTREL})
        EXPECT_NE(entry.d_tag, tag);
  }
  for (const auto& [name, entry] : file.symbols(SHT_SYMTAB)) {
    // The linker defines these two names itself, and they may lie in writable sections. Indices
    // from SHN_LORESERVE up are special values, not sections, so they are ruled out before the
    // section is looked up.
    const bool linkers_own = name == "_DYNAMIC" || name == "_GLOBAL_OFFSET_TABLE_";
    if (entry.st_shndx == SHN_UNDEF) EXPECT_TRUE(name.starts_with("mem")) << "imports " << name;
    else if (entry.st_shndx < SHN_LORESERVE && file.sections()[entry.st_shndx].sh_flags & SHF_WRITE)
      EXPECT_TRUE(linkers_own || name.starts_with("__FunctionTable")) << "holds " << name;
  }
}

#endif

} // namespace
} // namespace uint16_rgba::test
