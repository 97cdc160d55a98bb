#include "store/record_bytes.h"

#include <algorithm>
#include <cstring>

#include "store/narrow_text.h"

namespace mc {

std::string_view ReadText(std::span<const std::uint8_t> bytes, TextField field) {
  return mc::TextInField(bytes.subspan(field.offset, field.width));
}

bool WriteText(std::span<std::uint8_t> bytes, TextField field, std::string_view text) {
  if (text.size() >= field.width) return false;
  std::span<std::uint8_t> room = bytes.subspan(field.offset, field.width);
  std::fill(room.begin(), room.end(), std::uint8_t{0});
  std::memcpy(room.data(), text.data(), text.size());
  return true;
}

}  // namespace mc
