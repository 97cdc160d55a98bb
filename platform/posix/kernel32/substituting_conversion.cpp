#include "platform/posix/kernel32/substituting_conversion.h"

#include <algorithm>

#include "platform/posix/kernel32/code_page.h"

namespace plat::posix {
namespace {

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Longest character of the code pages the emulation meets: the double-byte ones, and UTF-8.
constexpr std::size_t kMaxCodePageCharacter = 2;
constexpr std::size_t kMaxUtf8Character = 4;
// What a byte that starts no character becomes: '?', and in UTF-8 U+FFFD, as Windows gives it.
constexpr char kUtf8Replacement[] = "\xEF\xBF\xBD";

}  // namespace

std::string Utf8ToCodePageOrQuestionMarks(std::string_view utf8, unsigned cp) {
  std::string out;
  if (Utf8ToCodePage(utf8, cp, out)) return out;
  std::string piece;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = std::min(SequenceLength(lead), utf8.size() - i);
    if (lead < 0x80) {
      out += utf8[i];
    } else {
      out += Utf8ToCodePage(utf8.substr(i, length), cp, piece) ? piece : "?";
    }
    i += length;
  }
  return out;
}

std::string CodePageToUtf8OrQuestionMarks(std::string_view bytes, unsigned cp) {
  std::string out;
  if (CodePageToUtf8(bytes, cp, out)) return out;
  std::string piece;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      out += bytes[i++];
      continue;
    }
    const bool utf8 = cp == kUtf8CodePage;
    const std::size_t longest = utf8 ? kMaxUtf8Character : kMaxCodePageCharacter;
    std::size_t length = 1;
    while (length <= longest && i + length <= bytes.size() &&
           !CodePageToUtf8(bytes.substr(i, length), cp, piece)) {
      ++length;
    }
    if (length <= longest && i + length <= bytes.size()) {
      out += piece;
      i += length;
    } else {
      out += utf8 ? kUtf8Replacement : "?";
      ++i;
    }
  }
  return out;
}

}  // namespace plat::posix
