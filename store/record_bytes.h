// Little-endian fields of fixed-layout records, read and written by offset from byte spans.
// No packed structs, no alignment assumptions.
#ifndef MAKECOVER_STORE_RECORD_BYTES_H_
#define MAKECOVER_STORE_RECORD_BYTES_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace mc {

// A text field: `width` bytes at `offset`; its text runs to the first NUL within the field.
struct TextField {
  std::size_t offset;
  std::size_t width;
};

inline std::int16_t ReadInt16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[offset]) |
                                   static_cast<std::uint16_t>(bytes[offset + 1] << 8));
}

inline void WriteInt16(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value) {
  const auto raw = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(raw & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(raw >> 8);
}

// The field's text: its bytes up to the first NUL, never past the field.
std::string_view ReadText(std::span<const std::uint8_t> bytes, TextField field);

// Stores `text` and NUL-fills the rest of the field. False (field untouched) when the text
// leaves no room for its NUL.
bool WriteText(std::span<std::uint8_t> bytes, TextField field, std::string_view text);

}  // namespace mc

#endif  // MAKECOVER_STORE_RECORD_BYTES_H_
