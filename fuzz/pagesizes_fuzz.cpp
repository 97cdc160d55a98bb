// HylaFAX's pagesizes(5) file as makecover-faxcover reads it: the input parsed as the file, then
// looked up by the names sendfax passes and by the input's own first bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/makecover-faxcover/hylafax_page_size.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<mc::tools::HylafaxPageSize> sizes = mc::tools::ParsePageSizes(input);
  for (const std::string_view query : {"default", "a4", "letter", "NA-LET", ""}) {
    if (const mc::tools::HylafaxPageSize* found = mc::tools::FindHylafaxPageSize(sizes, query)) {
      if (found->width <= 0 || found->length <= 0) __builtin_trap();
    }
  }
  mc::tools::FindHylafaxPageSize(sizes, input.substr(0, input.find('\t')));
  return 0;
}
