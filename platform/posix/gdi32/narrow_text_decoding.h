// Narrow text in a font's code page, decoded for drawing: to UTF-8, and from UTF-8 to the code
// points the face's character map takes.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_NARROW_TEXT_DECODING_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_NARROW_TEXT_DECODING_H_

#include <string>
#include <string_view>

namespace plat::posix {

// `bytes` of code page `cp` as UTF-8; a byte that starts no character of the code page (or a
// code page iconv does not know) becomes one U+FFFD.
std::string DecodeNarrowText(std::string_view bytes, unsigned cp);

// The code points of `utf8`; a malformed sequence becomes one U+FFFD per byte.
std::u32string Utf8CodePoints(std::string_view utf8);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_NARROW_TEXT_DECODING_H_
