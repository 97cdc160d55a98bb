// makecover-faxcover's page-size lookup with the longest inputs it takes: a name that fills a
// pagesizes file against a long -s value that nearly matches it at every position.
// Run: build/bench/page_size_bench (a release build gives the real figures).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tools/makecover-faxcover/hylafax_page_size.h"

namespace {

void LookUpLongName(benchmark::State& state) {
  const auto name_length = static_cast<std::size_t>(state.range(0));
  const std::vector<mc::tools::HylafaxPageSize> sizes = {
      {std::string(name_length, 'a') + "b", "X", 0, 2100, 2970}};
  const std::string query = std::string(name_length * 2 / 5, 'A') + "c";
  for (auto _ : state) {
    benchmark::DoNotOptimize(mc::tools::FindHylafaxPageSize(sizes, query));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(LookUpLongName)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 250'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
