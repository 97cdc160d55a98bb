/*
 * Turns an arbitrary string into quoted text that fits on one line of a message. The value is
 * first shortened if it is too long, then copied byte by byte with escapes; bytes from 0x80 up
 * pass through unchanged.
 */
#include "tools/makecover-faxcover/message_text.h"

namespace mc::tools {

std::string Quoted(std::string_view value, std::size_t max_bytes) {
  bool cut = false;
  if (value.size() > max_bytes) {
    // Steps back while the first dropped byte is a UTF-8 continuation byte: with a limit of 60 and
    // a three-byte character starting at 59, the cut falls at 59.
    std::size_t end = max_bytes;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    value = value.substr(0, end);
    cut = true;
  }
  std::string shown = "\"";
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n':
        shown += "\\n";
        continue;
      case '\r':
        shown += "\\r";
        continue;
      case '\t':
        shown += "\\t";
        continue;
      case '\\':
        shown += "\\\\";
        continue;
      case '"':
        shown += "\\\"";
        continue;
      default:
        break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      constexpr char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    } else {
      shown += c;
    }
  }
  shown += cut ? "\"..." : "\"";
  return shown;
}

}  // namespace mc::tools
