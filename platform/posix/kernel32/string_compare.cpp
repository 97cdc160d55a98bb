#include "platform/posix/kernel32/string_compare.h"

#include <string_view>

namespace plat::posix {
namespace {

// The comparison of a word sort for the bytes this emulation meets in names and template values
// (ASCII; other bytes sort after the letters, by value), in three passes as Windows makes them:
//  1. the characters, letters without their case, hyphens and apostrophes left out; blanks and
//     punctuation sort before digits, digits before letters;
//  2. the letters' case: a lower-case letter sorts before its capital;
//  3. the hyphens and apostrophes (a word without them sorts first), then the bytes themselves.
bool IgnoredFirst(char c) { return c == '-' || c == '\''; }

int Weight(unsigned char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
  if (c >= 'A' && c <= 'Z') return 0x200 + c;
  if (c >= '0' && c <= '9') return 0x100 + c;
  if (c >= 0x80) return 0x300 + c;
  return c;
}

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int ComparePrimary(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && IgnoredFirst(a[i])) ++i;
    while (j < b.size() && IgnoredFirst(b[j])) ++j;
    if (i == a.size() || j == b.size())
      return Sign(static_cast<int>(i == a.size() ? 0 : 1) -
                  static_cast<int>(j == b.size() ? 0 : 1));
    const int d =
        Weight(static_cast<unsigned char>(a[i])) - Weight(static_cast<unsigned char>(b[j]));
    if (d != 0) return Sign(d);
    ++i;
    ++j;
  }
}

int CompareCase(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && IgnoredFirst(a[i])) ++i;
    while (j < b.size() && IgnoredFirst(b[j])) ++j;
    if (i == a.size() || j == b.size()) return 0;
    const bool upper_a = a[i] >= 'A' && a[i] <= 'Z';
    const bool upper_b = b[j] >= 'A' && b[j] <= 'Z';
    if (upper_a != upper_b) return upper_a ? 1 : -1;
    ++i;
    ++j;
  }
}

// The hyphens and apostrophes that the first passes left out: fewer sort first.
int CompareIgnored(std::string_view a, std::string_view b) {
  const auto count = [](std::string_view text) {
    int n = 0;
    for (const char c : text) n += IgnoredFirst(c) ? 1 : 0;
    return n;
  };
  return Sign(count(a) - count(b));
}

int CompareBytes(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

}  // namespace

int lstrcmpA(LPCSTR first, LPCSTR second) {
  const std::string_view a = first != nullptr ? first : "";
  const std::string_view b = second != nullptr ? second : "";
  if (const int primary = ComparePrimary(a, b); primary != 0) return primary;
  if (const int letter_case = CompareCase(a, b); letter_case != 0) return letter_case;
  if (const int ignored = CompareIgnored(a, b); ignored != 0) return ignored;
  return CompareBytes(a, b);
}

}  // namespace plat::posix
