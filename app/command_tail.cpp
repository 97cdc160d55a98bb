#include "app/command_tail.h"

#include <cstring>

namespace mc {

bool DriverNameFromTail(const char* tail, char* driver_name) {
  std::memset(driver_name, 0, kDriverNameSize);
  const std::size_t length = std::strlen(tail);
  std::size_t out = 0;
  bool fits = true;
  auto copy = [&](char c) {
    if (c == '\0') return;  // the terminator copied after a final "!" ends the name anyway
    if (out + 1 < kDriverNameSize) {
      driver_name[out++] = c;
    } else {
      fits = false;
    }
  };
  bool seen_bang = false;
  for (std::size_t i = 0; i < length; ++i) {
    if (tail[i] == '!') {
      seen_bang = true;
      ++i;
      copy(tail[i]);  // i may now index the terminator
    } else if (seen_bang) {
      copy(tail[i]);
    }
  }
  return fits;
}

char* PrinterNameFromTail(char* tail) {
  if (char* bang = std::strchr(tail, '!')) *bang = '\0';
  return tail;
}

}  // namespace mc
