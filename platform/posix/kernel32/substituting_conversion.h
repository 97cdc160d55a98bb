// Conversions between UTF-8 and a code page that, as the Win32 narrow calls do, put '?' for a
// character that has no form in the target instead of failing (U+FFFD for a byte that starts no
// UTF-8 character, from code page 65001, as Windows 10 gives it). ASCII passes through even a code
// page that iconv does not know.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_SUBSTITUTING_CONVERSION_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_SUBSTITUTING_CONVERSION_H_

#include <string>
#include <string_view>

namespace plat::posix {

std::string Utf8ToCodePageOrQuestionMarks(std::string_view utf8, unsigned cp);
std::string CodePageToUtf8OrQuestionMarks(std::string_view bytes, unsigned cp);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_SUBSTITUTING_CONVERSION_H_
