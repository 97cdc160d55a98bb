#include "tools/makecover-faxcover/hylafax_page_size.h"

#include "platform/platform.h"
#include "platform/posix/base/ascii_case.h"

namespace mc::tools {
namespace {

constexpr HylafaxPageSize kSizes[] = {
    {"ISO A3", "a3", plat::DMPAPER_A3, 2970, 4200},
    {"ISO A4", "a4", plat::DMPAPER_A4, 2100, 2970},
    {"ISO A5", "a5", plat::DMPAPER_A5, 1480, 2100},
    {"ISO A6", "a6", plat::DMPAPER_USER, 1050, 1480},
    {"ISO B4", "b4", plat::DMPAPER_USER, 2500, 3530},
    {"North American Letter", "na-let", plat::DMPAPER_LETTER, 2159, 2794},
    {"American Legal", "us-leg", plat::DMPAPER_LEGAL, 2159, 3556},
    {"American Ledger", "us-led", plat::DMPAPER_USER, 2794, 4318},
    {"American Executive", "us-exe", plat::DMPAPER_USER, 1842, 2667},
    {"Japanese Letter", "jp-let", plat::DMPAPER_B5, 1820, 2570},
    {"Japanese Legal", "jp-leg", plat::DMPAPER_B4, 2570, 3640},
};

bool Holds(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    if (plat::posix::EqualsIgnoringCase(text.substr(at, part.size()), part)) return true;
  }
  return false;
}

}  // namespace

std::span<const HylafaxPageSize> HylafaxPageSizes() { return kSizes; }

const HylafaxPageSize* FindHylafaxPageSize(std::string_view query) {
  if (query.empty()) return nullptr;
  for (const HylafaxPageSize& size : kSizes) {
    if (plat::posix::EqualsIgnoringCase(size.abbreviation, query)) return &size;
  }
  for (const HylafaxPageSize& size : kSizes) {
    if (Holds(size.name, query) || Holds(size.abbreviation, query)) return &size;
  }
  return nullptr;
}

}  // namespace mc::tools
