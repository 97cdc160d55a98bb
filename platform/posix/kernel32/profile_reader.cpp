#include "platform/posix/kernel32/profile_reader.h"

#include <cstdint>
#include <utility>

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

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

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
  Section* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      const std::string_view name = Trim(
          line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
      profile.sections_.push_back(Section{std::string(name), {}});
      current = &profile.sections_.back();
      continue;
    }
    const std::size_t equals = line.find('=');
    if (current == nullptr || equals == std::string_view::npos) continue;
    current->entries.push_back(Entry{std::string(Trim(line.substr(0, equals))),
                                     std::string(Unquote(Trim(line.substr(equals + 1))))});
  }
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

const Profile::Section* Profile::FindSection(std::string_view name) const {
  for (const Section& section : sections_) {
    if (SameName(section.name, name)) return &section;
  }
  return nullptr;
}

std::optional<std::string> Profile::Get(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(Trim(section));
  if (found == nullptr) return std::nullopt;
  for (const Entry& entry : found->entries) {
    if (SameName(entry.key, Trim(key))) return entry.value;
  }
  return std::nullopt;
}

int Profile::GetInt(std::string_view section, std::string_view key, int default_value) const {
  const std::optional<std::string> value = Get(section, key);
  return value ? ParseProfileInt(*value) : default_value;
}

std::vector<std::string> Profile::Sections() const {
  std::vector<std::string> names;
  for (const Section& section : sections_) {
    bool seen = false;
    for (const std::string& name : names) seen = seen || SameName(name, section.name);
    if (!seen) names.push_back(section.name);
  }
  return names;
}

std::vector<std::string> Profile::Keys(std::string_view section) const {
  std::vector<std::string> names;
  const Section* found = FindSection(section);
  if (found == nullptr) return names;
  for (const Entry& entry : found->entries) {
    bool seen = false;
    for (const std::string& name : names) seen = seen || SameName(name, entry.key);
    if (!seen) names.push_back(entry.key);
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
    const char marker = FoldCase(text[1]);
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
