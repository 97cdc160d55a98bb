#include "platform/posix/kernel32/profile_reader.h"

#include <cstdint>
#include <utility>

#include "platform/posix/base/ascii_case.h"

namespace plat::posix {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameName(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

Profile Profile::Parse(std::string_view text) {
  Profile profile;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  // False before the first section and in a later section of a name seen before.
  bool keeping = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      keeping = profile.AddSection(Trim(
          line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!keeping || equals == std::string_view::npos) continue;
    profile.AddEntry(Trim(line.substr(0, equals)), Unquote(Trim(line.substr(equals + 1))));
  }
  profile.text_.shrink_to_fit();
  profile.entries_.shrink_to_fit();
  return profile;
}

std::optional<Profile> Profile::Load(const std::string& host_path, FileRead* fault) {
  FileRead read = ReadBoundedFile(host_path, kMaxProfileBytes);
  if (!read.ok()) {
    if (fault != nullptr) *fault = std::move(read);
    return std::nullopt;
  }
  return Parse(read.bytes);
}

Profile::Span Profile::Keep(std::string_view text) {
  const Span span{text_.size(), text.size()};
  text_.append(text);
  return span;
}

std::size_t Profile::FindSection(std::string_view name) const {
  return section_index_.Find(FoldedNameIndex::Hash(0, name), [&](std::size_t n) {
    return SameName(View(sections_[n].name), name);
  });
}

std::size_t Profile::FindEntry(std::size_t section, std::string_view key) const {
  const Section& in = sections_[section];
  return entry_index_.Find(FoldedNameIndex::Hash(section, key), [&](std::size_t n) {
    return n >= in.first_entry && n < in.end_entry && SameName(View(entries_[n].key), key);
  });
}

bool Profile::AddSection(std::string_view name) {
  if (FindSection(name) != FoldedNameIndex::kNone) return false;
  if (!section_index_.Add(FoldedNameIndex::Hash(0, name))) return false;
  sections_.push_back(Section{Keep(name), entries_.size(), entries_.size()});
  return true;
}

void Profile::AddEntry(std::string_view key, std::string_view value) {
  const std::size_t section = sections_.size() - 1;
  if (FindEntry(section, key) != FoldedNameIndex::kNone) return;
  if (!entry_index_.Add(FoldedNameIndex::Hash(section, key))) return;
  entries_.push_back(Entry{Keep(key), Keep(value)});
  sections_.back().end_entry = entries_.size();
}

std::optional<std::string_view> Profile::Find(std::string_view section,
                                              std::string_view key) const {
  const std::size_t found = FindSection(Trim(section));
  if (found == FoldedNameIndex::kNone) return std::nullopt;
  const std::size_t entry = FindEntry(found, Trim(key));
  if (entry == FoldedNameIndex::kNone) return std::nullopt;
  return View(entries_[entry].value);
}

std::optional<std::string> Profile::Get(std::string_view section, std::string_view key) const {
  const std::optional<std::string_view> value = Find(section, key);
  if (!value) return std::nullopt;
  return std::string(*value);
}

int Profile::GetInt(std::string_view section, std::string_view key, int default_value) const {
  const std::optional<std::string_view> value = Find(section, key);
  return value ? ParseProfileInt(*value) : default_value;
}

std::optional<std::string> Profile::SectionName(std::string_view name) const {
  const std::size_t found = FindSection(name);
  if (found == FoldedNameIndex::kNone) return std::nullopt;
  return std::string(View(sections_[found].name));
}

std::vector<std::string> Profile::Sections() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& section : sections_) names.emplace_back(View(section.name));
  return names;
}

std::vector<std::string> Profile::Keys(std::string_view section) const {
  std::vector<std::string> names;
  const std::size_t found = FindSection(Trim(section));
  if (found == FoldedNameIndex::kNone) return names;
  const Section& in = sections_[found];
  for (std::size_t n = in.first_entry; n < in.end_entry; ++n) {
    names.emplace_back(View(entries_[n].key));
  }
  return names;
}

int ParseProfileInt(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() >= 2 && text[0] == '0') {
    const char marker = AsciiUpper(text[1]);
    if (marker == 'X') base = 16;
    if (marker == 'O') base = 8;
    if (marker == 'B') base = 2;
    if (base != 10) text.remove_prefix(2);
  }
  // Accumulates in 32 bits without overflow checks, as the Win32 conversion does.
  std::uint32_t value = 0;
  for (char c : text) {
    const int digit = DigitValue(c);
    if (digit >= base) break;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

}  // namespace plat::posix
