// UTF-8 encoding of one code point, shared by the core (the run guard's folded key) and the
// posix backend (text from UTF-16 resources).
#ifndef MAKECOVER_BASE_UTF8_H_
#define MAKECOVER_BASE_UTF8_H_

#include <string>

namespace base {

// Appends `c` (at most U+10FFFF) to `out` in UTF-8.
inline void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace base

#endif  // MAKECOVER_BASE_UTF8_H_
