// UTF-16 text to a narrow code page, as WideCharToMultiByte does with the default character: a
// character the code page cannot hold (and a lone surrogate) becomes '?'.
#ifndef MAKECOVER_PLATFORM_POSIX_USER32_WIDE_TO_CODE_PAGE_H_
#define MAKECOVER_PLATFORM_POSIX_USER32_WIDE_TO_CODE_PAGE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace plat::posix {

// `text` in code page `cp`, cut to at most `max_bytes` bytes at a character boundary: a
// character whose bytes do not all fit is left out with everything after it. Embedded NULs are
// kept. A code page iconv does not know turns every non-ASCII character into '?'.
std::string WideToCodePage(std::u16string_view text, unsigned cp, std::size_t max_bytes);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_USER32_WIDE_TO_CODE_PAGE_H_
