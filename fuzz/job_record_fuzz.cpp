// Feeds arbitrary bytes to the job settings view and to the text description of job files.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "store/job_settings.h"
#include "store/party_record.h"
#include "tools/makecover-job/job_file_description.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  if (mc::JobSettingsUsable(input) || size == mc::kJobSettingsSize) {
    std::array<std::uint8_t, mc::kJobSettingsSize> copy{};
    for (std::size_t i = 0; i < size; ++i) copy[i] = data[i];
    const mc::JobSettings job{std::span<std::uint8_t, mc::kJobSettingsSize>(copy)};
    volatile std::size_t sink = job.LogoPath().size() + job.Comment().size();
    for (const auto& f : mc::tools::kPartyFields)
      sink = sink + mc::ReadText(job.Sender(), f.field).size();
    (void)sink;
  }
  // Code page chosen by the first byte among a few single- and double-byte ones.
  const unsigned kCodePages[] = {1252, 932, 936, 949, 950, 65001, 1251, 20127};
  const unsigned code_page = size > 0 ? kCodePages[data[0] % std::size(kCodePages)] : 1252;
  std::string out;
  std::string error;
  if (!mc::tools::DescribeJobFile(input, code_page, out, error) && error.empty()) __builtin_trap();
  return 0;
}
