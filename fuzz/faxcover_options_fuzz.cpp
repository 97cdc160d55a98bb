// makecover-faxcover's command line: the input split at NUL bytes into arguments, parsed, and
// when it parses, made into a job (page size, numbers, comment lines, code pages, fields).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/makecover-faxcover/faxcover_job.h"
#include "tools/makecover-faxcover/faxcover_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  for (std::size_t at = 0; at <= input.size();) {
    const std::size_t end = std::min(input.find('\0', at), input.size());
    args.push_back(input.substr(at, end - at));
    at = end + 1;
  }
  mc::tools::FaxcoverOptions options;
  std::string error;
  if (!mc::tools::ParseFaxcoverOptions(args, options, error)) return 0;
  mc::tools::FaxcoverJob job;
  const plat::SYSTEMTIME now{2026, 3, 3, 4, 5, 6, 7, 0};
  static const std::vector<mc::tools::HylafaxPageSize> sizes = mc::tools::BuiltInPageSizes("a4");
  mc::tools::MakeFaxcoverJob(options, {}, sizes, now, job, error);
  return 0;
}
