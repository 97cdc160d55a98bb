#include "platform/posix/gdi32/narrow_text_decoding.h"

#include <algorithm>

#include "platform/posix/kernel32/code_page.h"

namespace plat::posix {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";
// The longest character of any code page (GB18030 and UTF-8: four bytes).
constexpr std::size_t kMaxCharacterBytes = 4;

// The UTF-8 of the character at the start of `bytes` and its length in bytes; 0 when no prefix
// of `bytes` is a character of `cp`.
std::size_t DecodeOne(std::string_view bytes, unsigned cp, std::string& utf8) {
  const std::size_t longest = std::min(bytes.size(), kMaxCharacterBytes);
  for (std::size_t length = 1; length <= longest; ++length) {
    if (CodePageToUtf8(bytes.substr(0, length), cp, utf8)) return length;
  }
  return 0;
}

// The length of a well-formed UTF-8 sequence at the start of `text`, 0 if there is none.
std::size_t SequenceLength(std::string_view text, char32_t& code_point) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) return 0;
  code_point = value;
  return length;
}

}  // namespace

std::string DecodeNarrowText(std::string_view bytes, unsigned cp) {
  std::string utf8;
  if (CodePageToUtf8(bytes, cp, utf8)) return utf8;
  std::string one;
  while (!bytes.empty()) {
    const std::size_t used = DecodeOne(bytes, cp, one);
    utf8 += used > 0 ? one : std::string(kReplacement);
    bytes.remove_prefix(used > 0 ? used : 1);
  }
  return utf8;
}

std::u32string Utf8CodePoints(std::string_view utf8) {
  std::u32string code_points;
  code_points.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t code_point = 0xFFFD;
    const std::size_t length = SequenceLength(utf8, code_point);
    code_points.push_back(length > 0 ? code_point : 0xFFFD);
    utf8.remove_prefix(length > 0 ? length : 1);
  }
  return code_points;
}

}  // namespace plat::posix
