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

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = std::min(SequenceLength(lead), utf8.size() - i);
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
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
  std::string utf8;
  if ((flags & MB_ERR_INVALID_CHARS) != 0) {
    if (!CodePageToUtf8(text, cp, utf8)) {
      SetError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
  } else {
    utf8 = CodePageToUtf8OrQuestionMarks(text, cp);
  }
  const std::u16string units = Utf8ToUtf16(utf8);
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
  return upper <= 0xFFFF ? static_cast<WCHAR>(upper) : c;
}

}  // namespace plat::posix
