// Narrow text as UTF-16 (MultiByteToWideChar) and the case of a UTF-16 unit as the registry
// folds names (RtlUpcaseUnicodeChar, an ntdll call the registry stands on).
//
// MultiByteToWideChar: CP_ACP is the system code page; a length of -1 takes the text up to and
// with its NUL; a wide buffer of length 0 asks for the count of units. MB_ERR_INVALID_CHARS
// fails on a byte sequence that is no character of the code page (ERROR_NO_UNICODE_TRANSLATION);
// without it such a sequence becomes '?' (Windows puts the code page's own default character,
// U+30FB in 932, and has a few more single bytes in 932; the core converts with the flag only).
// The bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D of 1252 are the C1 controls of the same value, as
// in Windows' table. A buffer too small fails with ERROR_INSUFFICIENT_BUFFER.
//
// RtlUpcaseUnicodeChar: the simple upper-case mapping of Unicode for one code unit (from the C
// library's C.UTF-8 character tables) where the upper case maps back to the unit: variant
// forms whose upper case belongs to another letter (U+00B5 micro sign, U+0131 dotless i,
// U+017F long s, U+03C2 final sigma, title-case digraphs, Greek symbol letters) stay, as do
// surrogates, units whose upper case is not one unit and units without a case.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_WIDE_TEXT_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_WIDE_TEXT_H_

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace plat::posix {

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR multi_byte, int multi_byte_length,
                        WCHAR* wide, int wide_length);

WCHAR RtlUpcaseUnicodeChar(WCHAR c);

// Well-formed UTF-8 as UTF-16 (pure).
std::u16string Utf8ToUtf16(std::string_view utf8);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_WIDE_TEXT_H_
