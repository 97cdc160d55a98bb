// The page sizes that HylaFAX names in pagesizes(5), as paper of the job settings: a name such as
// "ISO A4" or "North American Letter" and its abbreviation ("a4", "na-let"). A query names the
// first size whose abbreviation it equals, else the first whose name or abbreviation holds it,
// letter case ignored ("A4", "letter", "legal", "us-leg").
#ifndef MAKECOVER_TOOLS_HYLAFAX_PAGE_SIZE_H_
#define MAKECOVER_TOOLS_HYLAFAX_PAGE_SIZE_H_

#include <cstdint>
#include <span>
#include <string_view>

namespace mc::tools {

struct HylafaxPageSize {
  std::string_view name;
  std::string_view abbreviation;
  std::int16_t paper_code;  // DMPAPER_ code, DMPAPER_USER where Windows has none
  std::int16_t width;       // tenths of a millimetre, portrait
  std::int16_t length;
};

std::span<const HylafaxPageSize> HylafaxPageSizes();

// The size `query` names, or null for none (an empty query names none).
const HylafaxPageSize* FindHylafaxPageSize(std::string_view query);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_HYLAFAX_PAGE_SIZE_H_
