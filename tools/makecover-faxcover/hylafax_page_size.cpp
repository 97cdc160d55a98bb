#include "tools/makecover-faxcover/hylafax_page_size.h"

#include <langinfo.h>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <vector>

#include "base/paper_sizes.h"
#include "platform/platform.h"
#include "platform/posix/base/ascii_case.h"
#include "platform/posix/base/bounded_file.h"
#include "tools/makecover-faxcover/message_text.h"

namespace mc::tools {
namespace {

// A pagesizes file is a few kilobytes.
constexpr std::size_t kMaxPageSizesBytes = 256 * 1024;
constexpr int kFieldsAfterName = 7;  // abbrev, width, height, gra-width, gra-height, margins
// A page between 1 mm and the 16-bit field's 3.2 m, in tenths of a millimetre.
constexpr long kMinTenths = 10;
constexpr long kMaxTenths = 32767;

struct BuiltIn {
  const char* name;
  const char* abbreviation;
  std::int16_t width;  // tenths of a millimetre
  std::int16_t length;
};
constexpr BuiltIn kBuiltIn[] = {
    {"ISO A3", "A3", 2970, 4200},
    {"ISO A4", "A4", 2100, 2970},
    {"ISO A5", "A5", 1480, 2100},
    {"ISO A6", "A6", 1050, 1480},
    {"ISO B4", "B4", 2500, 3530},
    {"North American Letter", "NA-LET", 2159, 2794},
    {"American Legal", "US-LEG", 2159, 3556},
    {"American Ledger", "US-LED", 2794, 4318},
    {"American Executive", "US-EXE", 1842, 2667},
    {"Japanese Letter", "JP-LET", 1820, 2570},
    {"Japanese Legal", "JP-LEG", 2570, 3640},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The next whitespace-separated field of `rest`, removed from it; empty at the end.
std::string_view NextField(std::string_view& rest) {
  std::size_t at = 0;
  while (at < rest.size() && IsBlank(rest[at])) ++at;
  std::size_t end = at;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  const std::string_view field = rest.substr(at, end - at);
  rest.remove_prefix(end);
  return field;
}

// A length in basic measurement units (1/1200 inch) in tenths of a millimetre, rounded; -1 for a
// field that is no number.
long TenthsOfBmu(std::string_view field) {
  long bmu = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), bmu);
  if (ec != std::errc() || end != field.data() + field.size() || bmu < 0 || bmu > 10'000'000) {
    return -1;
  }
  return (bmu * 254 + 600) / 1200;
}

// The Windows paper code of a size within half a millimetre of a standard paper, else USER.
std::int16_t PaperCodeOf(long width, long length) {
  for (const base::StandardPaper& paper : base::kStandardPapers) {
    if (std::labs(paper.width - width) <= 5 && std::labs(paper.length - length) <= 5) {
      return paper.code;
    }
  }
  return plat::DMPAPER_USER;
}

// One line's entry; false for a line that holds none.
bool ParseEntry(std::string_view line, HylafaxPageSize& size) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return false;
  std::string_view name = line.substr(0, tab);
  while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
  while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
  if (name.empty()) return false;
  std::string_view rest = line.substr(tab);
  std::string_view fields[kFieldsAfterName];
  for (std::string_view& field : fields) {
    field = NextField(rest);
    if (field.empty()) return false;
  }
  long numbers[kFieldsAfterName - 1];
  for (int i = 1; i < kFieldsAfterName; ++i) {
    numbers[i - 1] = TenthsOfBmu(fields[i]);
    if (numbers[i - 1] < 0) return false;
  }
  const long width = numbers[0];
  const long length = numbers[1];
  if (width < kMinTenths || length < kMinTenths || width > kMaxTenths || length > kMaxTenths) {
    return false;
  }
  size.name = std::string(name);
  size.abbreviation = std::string(fields[0]);
  size.width = static_cast<std::int16_t>(width);
  size.length = static_cast<std::int16_t>(length);
  size.paper_code = PaperCodeOf(width, length);
  return true;
}

// A text to look for inside others, ASCII letter case ignored, in time linear in the sizes of
// both (Knuth-Morris-Pratt on the lowered bytes): names and queries come from outside and may be
// long. Its table is made once, for every name looked at.
class CaseFreePart {
 public:
  explicit CaseFreePart(std::string_view part) : part_(part), border_(part.size(), 0) {
    for (std::size_t i = 1, k = 0; i < part_.size(); ++i) {
      while (k > 0 && !Same(part_[i], part_[k])) k = border_[k - 1];
      if (Same(part_[i], part_[k])) ++k;
      border_[i] = k;
    }
  }

  bool In(std::string_view text) const {
    if (part_.empty()) return true;
    if (part_.size() > text.size()) return false;
    for (std::size_t i = 0, k = 0; i < text.size(); ++i) {
      while (k > 0 && !Same(text[i], part_[k])) k = border_[k - 1];
      if (Same(text[i], part_[k])) ++k;
      if (k == part_.size()) return true;
    }
    return false;
  }

 private:
  static bool Same(char a, char b) {
    return plat::posix::AsciiLower(a) == plat::posix::AsciiLower(b);
  }

  std::string_view part_;
  // border_[i]: the length of the longest proper prefix of part_[0..i] that is also its suffix.
  std::vector<std::size_t> border_;
};

}  // namespace

std::vector<HylafaxPageSize> ParsePageSizes(std::string_view text) {
  std::vector<HylafaxPageSize> sizes;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    line = line.substr(0, line.find('#'));
    HylafaxPageSize size;
    if (ParseEntry(line, size)) sizes.push_back(std::move(size));
  }
  return sizes;
}

std::vector<HylafaxPageSize> BuiltInPageSizes(std::string_view default_abbreviation) {
  std::vector<HylafaxPageSize> sizes;
  for (const BuiltIn& b : kBuiltIn) {
    sizes.push_back({b.name, b.abbreviation, PaperCodeOf(b.width, b.length), b.width, b.length});
  }
  const HylafaxPageSize* fallback = FindHylafaxPageSize(sizes, default_abbreviation);
  HylafaxPageSize entry = fallback != nullptr ? *fallback : sizes[1];
  entry.name = "default";
  sizes.push_back(std::move(entry));
  return sizes;
}

std::string_view LocalePaperAbbreviation() {
  // The paper of LC_PAPER (LC_ALL, LC_PAPER or LANG) without changing this process's locale for
  // long: glibc answers for the current LC_PAPER only.
  const char* before = std::setlocale(LC_PAPER, nullptr);
  const std::string saved = before != nullptr ? before : "C";
  std::string_view answer = "a4";
  if (std::setlocale(LC_PAPER, "") != nullptr) {
    // glibc gives these numbers (millimetres) as a 32-bit word in the answer's place; the
    // pointer's other bits are not part of it.
    const auto word = [](nl_item item) {
      return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(nl_langinfo(item)));
    };
    if (word(_NL_PAPER_HEIGHT) == 279 && word(_NL_PAPER_WIDTH) == 216) answer = "na-let";
  }
  std::setlocale(LC_PAPER, saved.c_str());
  return answer;
}

const HylafaxPageSize* FindHylafaxPageSize(std::span<const HylafaxPageSize> sizes,
                                           std::string_view query) {
  if (query.empty()) return nullptr;
  const CaseFreePart part(query);
  for (const HylafaxPageSize& size : sizes) {
    if (plat::posix::EqualsIgnoringCase(size.abbreviation, query) || part.In(size.name)) {
      return &size;
    }
  }
  return nullptr;
}

bool LoadPageSizes(std::span<const std::string> folders, std::vector<HylafaxPageSize>& sizes,
                   std::string& error) {
  for (const std::string& folder : folders) {
    const std::string path = folder + "/pagesizes";
    const plat::posix::FileRead read = plat::posix::ReadBoundedFile(path, kMaxPageSizesBytes);
    if (read.fault == plat::posix::ReadFault::kMissing) continue;
    if (!read.ok()) {
      error = "cannot read the page sizes " + Quoted(path) + ": " +
              plat::posix::DescribeReadFault(read, kMaxPageSizesBytes);
      return false;
    }
    sizes = ParsePageSizes(read.bytes);
    return true;
  }
  sizes = BuiltInPageSizes(LocalePaperAbbreviation());
  return true;
}

}  // namespace mc::tools
