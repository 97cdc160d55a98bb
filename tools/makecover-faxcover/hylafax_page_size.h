// The page sizes of HylaFAX's pagesizes(5) database, as paper of the job settings.
//
// The file: one entry a line, "name<TAB>abbrev width height gra-width gra-height top-margin
// left-margin"; the name runs to the first tab (it may hold blanks), the other fields are
// separated by any whitespace; numbers are base 10, in basic measurement units (1/1200 inch).
// '#' starts a comment to the end of the line. A line without every field, or with a number that
// is not one, or a size that is no page, is ignored, as HylaFAX ignores it.
//
// A query names the first entry whose abbreviation equals it or whose name holds it, letter case
// ignored ("a4" -> "ISO A4", "letter" -> "North American Letter", "default" -> the entry named
// "default", which HylaFAX's set-up writes last).
#ifndef MAKECOVER_TOOLS_HYLAFAX_PAGE_SIZE_H_
#define MAKECOVER_TOOLS_HYLAFAX_PAGE_SIZE_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mc::tools {

struct HylafaxPageSize {
  std::string name;
  std::string abbreviation;
  std::int16_t paper_code = 0;  // the DMPAPER_ code of that size, DMPAPER_USER where none is
  std::int16_t width = 0;       // tenths of a millimetre, portrait
  std::int16_t length = 0;
};

// The entries of a pagesizes(5) file, in file order.
std::vector<HylafaxPageSize> ParsePageSizes(std::string_view text);

// The sizes HylaFAX ships, for a host without a pagesizes file; their "default" entry is
// `default_abbreviation`'s size ("a4" or "na-let").
std::vector<HylafaxPageSize> BuiltInPageSizes(std::string_view default_abbreviation);

// "na-let" when the LC_PAPER locale of the environment has Letter paper, else "a4".
std::string_view LocalePaperAbbreviation();

// The size `query` names in `sizes`, or null for none (an empty query names none).
const HylafaxPageSize* FindHylafaxPageSize(std::span<const HylafaxPageSize> sizes,
                                           std::string_view query);

// The page sizes of the first folder of `folders` that holds a file "pagesizes"; the built-in
// table (with the locale's default) when none does. False, with a one-line reason in `error`,
// when that file exists but cannot be read. `source`, when given, is set to the file's name
// (empty for the built-in table).
bool LoadPageSizes(std::span<const std::string> folders, std::vector<HylafaxPageSize>& sizes,
                   std::string& error, std::string* source = nullptr);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_HYLAFAX_PAGE_SIZE_H_
