// makecover-faxcover as mgetty's cover program: the input split at NUL bytes into arguments,
// its first byte standing for normal_res (0: unset, 1: empty, else "-n"), parsed as faxspool's
// call, and when it parses, its fax resolution chosen and the job made. A -m memo file is not
// read from the fuzzer's input: -m values are dropped, so that no run opens a file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/makecover-faxcover/fax_resolution_choice.h"
#include "tools/makecover-faxcover/faxcover_job.h"
#include "tools/makecover-faxcover/mgetty_cover.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* normal_res = data[0] == 0 ? nullptr : data[0] == 1 ? "" : "-n";
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string_view> args;
  for (std::size_t at = 0; at <= input.size();) {
    const std::size_t end = std::min(input.find('\0', at), input.size());
    const std::string_view arg = input.substr(at, end - at);
    if (!arg.starts_with("-m")) args.push_back(arg);
    at = end + 1;
  }
  mc::tools::FaxcoverOptions options;
  std::string error;
  if (!mc::tools::ParseMgettyArguments(args, normal_res, options, error)) return 0;
  mc::tools::FaxYResolution(options.resolution, options.format.value_or("g3"), error);
  mc::tools::FaxcoverJob job;
  const plat::SYSTEMTIME now{2026, 3, 3, 4, 5, 6, 7, 0};
  static const std::vector<mc::tools::HylafaxPageSize> sizes = mc::tools::BuiltInPageSizes("a4");
  mc::tools::MakeFaxcoverJob(options, {}, sizes, now, job, error);
  return 0;
}
