// The system code page of the Linux emulation and conversions between it and UTF-8.
//
// The code page is the value CodePage in section [System] of $MAKECOVER_ROOT/system.ini, 1252
// when the file, the key or a positive number is missing, or when the number is a code page
// that iconv does not convert (SystemCodePage; ReadSystemCodePage gives the number as written,
// so that a tool can say it is unknown). Conversions go through iconv: code
// page 65001 is UTF-8, 20127 is US-ASCII, 28591..28599 are ISO-8859-1..9 and any other number n
// is iconv's "CPn". A conversion never substitutes: a character that has no form in the target,
// a malformed input sequence or a code page iconv does not know makes it fail.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_CODE_PAGE_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_CODE_PAGE_H_

#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/kernel32/profile_reader.h"

namespace plat::posix {

constexpr unsigned kDefaultCodePage = 1252;
constexpr unsigned kUtf8CodePage = 65001;

// The current machine's (machine.h).
unsigned SystemCodePage();

// The code page the root's parsed system.ini gives, as described above (null: the file is
// missing, or exists but cannot be read: not a regular file, too large, no permission). Read
// once, when a machine is built.
unsigned SystemCodePageOf(const Profile* system_ini);

// For the tools, which tell a person about the current machine's root's system.ini: nullopt,
// with the path and the reason in `*error`, when the file exists but cannot be read.
std::optional<unsigned> ReadSystemCodePage(std::string* error);

// The iconv name of code page `cp` ("CP1252", "UTF-8").
std::string CodePageCharset(unsigned cp);

// Whether iconv converts between code page `cp` and UTF-8, both ways.
bool IsKnownCodePage(unsigned cp);

// Why a conversion failed.
enum class ConversionFault {
  kNone,
  kNotHeld,     // a character (or byte sequence) has no form in the other code page
  kNotStarted,  // iconv could not start the conversion: it does not know the code page
  kNoMemory,    // iconv could not start the conversion for lack of memory (it may report that
                // as an unknown code page, when loading its converter fails: then the process
                // cannot have a megabyte more either)
};

// `utf8` in code page `cp`. False (and `out` empty) when any character cannot be converted;
// `*fault`, when given, says why.
bool Utf8ToCodePage(std::string_view utf8, unsigned cp, std::string& out,
                    ConversionFault* fault = nullptr);

// `bytes` of code page `cp` as UTF-8. False (and `out` empty) when any byte sequence is not a
// character of that code page; `*fault`, when given, says why.
bool CodePageToUtf8(std::string_view bytes, unsigned cp, std::string& out,
                    ConversionFault* fault = nullptr);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_CODE_PAGE_H_
