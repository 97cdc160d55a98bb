// Letter case as Windows folds it for names the emulation compares (registry keys and values,
// file, printer, section and key names, driver names): ASCII letters only; every other byte is
// compared as it is.
#ifndef MAKECOVER_PLATFORM_POSIX_BASE_ASCII_CASE_H_
#define MAKECOVER_PLATFORM_POSIX_BASE_ASCII_CASE_H_

#include <cstddef>
#include <string_view>

namespace plat::posix {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Equality without regard to ASCII letter case.
constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_ASCII_CASE_H_
