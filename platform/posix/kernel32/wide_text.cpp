#include "platform/posix/kernel32/wide_text.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstring>

#include "platform/posix/base/last_error.h"
#include "platform/posix/kernel32/code_page.h"
#include "platform/posix/kernel32/substituting_conversion.h"

namespace plat::posix {
namespace {

// The C library's Unicode character tables, independent of the user's locale; null when the
// C.UTF-8 locale is not installed (then only ASCII letters have a case).
locale_t UnicodeCtype() {
  static const locale_t ctype = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return ctype;
}

std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Bytes that code page 1252 leaves without a character in iconv's table and Windows maps to the
// C1 control of the same value.
bool IsC1OnlyIn1252(unsigned char byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// `text` of code page `cp` as UTF-16; false when `strict` and a byte sequence is no character.
bool CodePageToUtf16(std::string_view text, unsigned cp, bool strict, std::u16string& out) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool c1 =
        i < text.size() && cp == 1252 && IsC1OnlyIn1252(static_cast<unsigned char>(text[i]));
    if (!c1 && i < text.size()) continue;
    std::string utf8;
    const std::string_view piece = text.substr(start, i - start);
    if (!strict) {
      utf8 = CodePageToUtf8OrQuestionMarks(piece, cp);
    } else if (!CodePageToUtf8(piece, cp, utf8)) {
      return false;
    }
    out += Utf8ToUtf16(utf8);
    if (c1) out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    start = i + 1;
  }
  return true;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = std::min(SequenceLength(lead), utf8.size() - i);
    char32_t c = length == 1 ? char32_t{lead} : char32_t{lead} & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += length;
  }
  return out;
}

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR multi_byte, int multi_byte_length,
                        WCHAR* wide, int wide_length) {
  if (multi_byte == nullptr || multi_byte_length == 0 || multi_byte_length < -1 ||
      wide_length < 0 || (wide == nullptr && wide_length != 0)) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::size_t bytes = multi_byte_length == -1 ? std::strlen(multi_byte) + 1
                                                    : static_cast<std::size_t>(multi_byte_length);
  const unsigned cp = code_page == CP_ACP ? SystemCodePage() : code_page;
  const std::string_view text(multi_byte, bytes);
  std::u16string units;
  if (!CodePageToUtf16(text, cp, (flags & MB_ERR_INVALID_CHARS) != 0, units)) {
    SetError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (wide_length == 0) {
    SetError(ERROR_SUCCESS);
    return static_cast<int>(units.size());
  }
  if (units.size() > static_cast<std::size_t>(wide_length)) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(units.begin(), units.end(), wide);
  SetError(ERROR_SUCCESS);
  return static_cast<int>(units.size());
}

WCHAR RtlUpcaseUnicodeChar(WCHAR c) {
  if (c >= u'a' && c <= u'z') return static_cast<WCHAR>(c - u'a' + u'A');
  if (c < 0x80 || (c >= 0xD800 && c <= 0xDFFF)) return c;
  const locale_t ctype = UnicodeCtype();
  if (ctype == static_cast<locale_t>(0)) return c;
  const wint_t upper = ::towupper_l(static_cast<wint_t>(c), ctype);
  // Only a pair of letters that map to each other both ways: a variant form (the micro sign,
  // the dotless i, the long s, final sigma, the title-case digraphs, Greek symbol letters) keeps
  // its case, as in the registry's table.
  if (upper > 0xFFFF || ::towlower_l(upper, ctype) != static_cast<wint_t>(c)) return c;
  return static_cast<WCHAR>(upper);
}

}  // namespace plat::posix
