// Runs every case in every build that the processor has, and ends with a table of ratios.
#include "bench/cases.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace uint16_rgba::bench {
namespace {

using Catalogues = std::map<host::Build, std::vector<Case>, std::greater<>>;

// Serves both as the registered name and as the key for looking up results, so the two always
// match.
std::string full_name(host::Build build, const std::string& name) {
  return host::name_of(build) + " " + name;
}

// Keeps the fastest repetition of each case: noise only ever adds time.
class RatioTable : public benchmark::BenchmarkReporter {
public:
  explicit RatioTable(const Catalogues& all) : catalogues(all) {}

  bool ReportContext(const Context& context) override {
    // Goes to the error stream, which leaves standard output to the table.
    PrintBasicContext(&GetErrorStream(), context);
    return true;
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Skips aggregates such as the mean, which would otherwise compete with real repetitions.
      if (run.run_type != Run::RT_Iteration) continue;
      const double cost = run.GetAdjustedCPUTime() / run.counters.at("pixels");
      // emplace leaves an existing entry alone, so `best` is either the earlier minimum or this
      // first cost.
      double& best = nanoseconds.emplace(run.run_name.function_name, cost).first->second;
      best = std::min(best, cost);
    }
  }

  void Finalize() override {
    std::printf(
        "\nns: time per pixel.  widen: that time over the widening loop's; lower is better.\n"
        "scalar: the scalar sampler's time over that time; higher is better.\n\n%-62s",
        "");
    // The map sorts builds in descending order, so the highest build gets the leftmost column.
    for (const auto& [build, cases] : catalogues)
      std::printf(" | %-19s", host::name_of(build).c_str());
    std::printf("\n%-62s", "");
    for (std::size_t i = 0; i < catalogues.size(); ++i) std::printf(" |    ns  widen scalar");
    std::printf("\n");
    // Every build lists the same names in the same order, so the first catalogue can supply the
    // rows for all.
    for (const Case& row : catalogues.begin()->second) print_row(row);
  }

private:
  // Zero for a case that was filtered out.
  double cost_of(host::Build build, const std::string& name) {
    // The subscript inserts the zero when the name is absent, so this method cannot be const.
    return nanoseconds[full_name(build, name)];
  }

  static void print_figure(const char* format, double dividend, double divisor) {
    // The 6 fills the `*` in the format. A missing figure prints as six blanks, which keeps the
    // columns aligned.
    if (dividend > 0 && divisor > 0) std::printf(format, 6, dividend / divisor);
    else std::printf("%*s", 6, "");
  }

  void print_row(const Case& row) {
    const auto ran = [&](const auto& entry) { return cost_of(entry.first, row.name) > 0; };
    // A row is left out only if no build ran it.
    if (std::none_of(catalogues.begin(), catalogues.end(), ran)) return;
    std::printf("%-62s", row.name.c_str());
    for (const auto& [build, cases] : catalogues) {
      const double cost = cost_of(build, row.name);
      std::printf(" |");
      print_figure("%*.2f", cost, 1);
      std::printf(" ");
      print_figure("%*.1f", cost, cost_of(build, row.yardstick));
      std::printf(" ");
      // Turned round against the column before: a case at 2 ns beside a scalar sampler at 10 ns
      // shows 5.0. The zero leaves the figure blank for cases that are not bilinear.
      print_figure("%*.1f", row.bilinear ? cost_of(build, scalar_sampler) : 0, cost);
    }
    std::printf("\n");
  }

  const Catalogues& catalogues;
  std::map<std::string, double> nanoseconds;
};

void register_case(host::Build build, const Case& measured) {
  // Holds a reference to the case, so the catalogues must stay alive and unchanged until the
  // benchmarks have run.
  const auto run = [&measured](benchmark::State& state) {
    while (state.KeepRunning()) measured.body();
    state.counters["pixels"] = measured.pixels;
  };

  benchmark::RegisterBenchmark(full_name(build, measured.name).c_str(), run);
}

} // namespace
} // namespace uint16_rgba::bench

int main(int argc, char** argv) try {
  using namespace uint16_rgba;
  // Takes the library's own flags out of argv, so whatever remains is an error.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Declared before the catalogues and so destroyed after them, because their bodies call entries
  // from its tables.
  const host::Module loaded(MODULE_PATH);
  const host::Build best = host::best_build();
  bench::Catalogues catalogues;
  // Builds above the best one are left out, as the processor could not run their code.
  for (const host::Build build : host::all_builds)
    if (build <= best) catalogues[build] = bench::cases_for(build, loaded.tables(build));
  for (const auto& [build, cases] : catalogues)
    for (const bench::Case& measured : cases) bench::register_case(build, measured);

  bench::RatioTable table(catalogues);
  benchmark::RunSpecifiedBenchmarks(&table);
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
