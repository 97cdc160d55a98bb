#include "platform/posix/user32/wide_to_code_page.h"

#include <algorithm>
#include <vector>

#include "base/utf8.h"
#include "platform/posix/kernel32/code_page.h"

namespace plat::posix {
namespace {

constexpr char32_t kNotACharacter = 0xFFFFFFFF;

// The code points of `text`, a lone surrogate as kNotACharacter; at most `limit` of them.
std::vector<char32_t> CodePoints(std::u16string_view text, std::size_t limit) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size() && points.size() < limit; ++i) {
    const char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      points.push_back(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      points.push_back(kNotACharacter);
    } else {
      points.push_back(unit);
    }
  }
  return points;
}

std::string OneCharacter(char32_t c, unsigned cp) {
  if (c == kNotACharacter) return "?";
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  std::string utf8;
  base::AppendUtf8(c, utf8);
  std::string narrow;
  if (!Utf8ToCodePage(utf8, cp, narrow) || narrow.empty()) return "?";
  return narrow;
}

bool AllAscii(const std::vector<char32_t>& points) {
  for (const char32_t c : points) {
    if (c >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string WideToCodePage(std::u16string_view text, unsigned cp, std::size_t max_bytes) {
  // Every character takes at least one byte, so no more than max_bytes of them can fit.
  const std::vector<char32_t> points = CodePoints(text, max_bytes);
  std::string out;
  if (AllAscii(points)) {
    for (const char32_t c : points) out += static_cast<char>(c);
    return out;
  }
  // Usually the whole text converts and fits at once.
  if (std::find(points.begin(), points.end(), kNotACharacter) == points.end()) {
    std::string utf8;
    for (const char32_t c : points) base::AppendUtf8(c, utf8);
    if (Utf8ToCodePage(utf8, cp, out) && out.size() <= max_bytes) return out;
    out.clear();
  }
  // Otherwise converted one character at a time, so that each failure is one '?' and the cut falls
  // between characters.
  for (const char32_t c : points) {
    const std::string narrow = OneCharacter(c, cp);
    if (narrow.size() > max_bytes - out.size()) break;
    out += narrow;
  }
  return out;
}

}  // namespace plat::posix
