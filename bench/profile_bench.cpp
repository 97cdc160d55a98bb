// Reading INI files: parsing a printers.ini of many sections, a section of many keys, and the
// lookups a page makes. Run: build/bench/profile_bench (a release build gives the real figures).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/posix/kernel32/profile_reader.h"

namespace {

using plat::posix::Profile;

std::string ManySections(int count) {
  std::string text;
  for (int n = 0; n < count; ++n) {
    text.append("[Fax").append(std::to_string(n));
    text.append("]\nDriver=VZ 5220DX (FAX) Driver\nFormat=tiff-g4\nPaperSize=9\n");
  }
  return text;
}

std::string ManyKeys(int count) {
  std::string text = "[Fax1]\n";
  for (int n = 0; n < count; ++n) text.append("K").append(std::to_string(n)).append("=V\n");
  return text;
}

void ParseManySections(benchmark::State& state) {
  const std::string text = ManySections(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Profile::Parse(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ParseManySections)->Arg(1000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

void ParseManyKeys(benchmark::State& state) {
  const std::string text = ManyKeys(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Profile::Parse(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ParseManyKeys)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void ParseOneKeyRepeated(benchmark::State& state) {
  std::string text = "[Fax1]\n";
  for (int n = 0; n < state.range(0); ++n) text += "K=V\n";
  for (auto _ : state) benchmark::DoNotOptimize(Profile::Parse(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ParseOneKeyRepeated)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Forty keys of the last of 100 000 sections, as a page of a template asks them.
void LookUpFortyKeys(benchmark::State& state) {
  const Profile profile = Profile::Parse(ManySections(100000));
  const char* keys[] = {"driver", "FORMAT", "PaperSize", "Missing"};
  for (auto _ : state) {
    for (int n = 0; n < 40; ++n) benchmark::DoNotOptimize(profile.Get("fax99999", keys[n % 4]));
  }
}
BENCHMARK(LookUpFortyKeys);

}  // namespace

BENCHMARK_MAIN();
