// Little-endian reads from the bytes of a BMP file. Every read is checked against the end of the
// span; a read that does not fit gives nullopt.
#ifndef MAKECOVER_PLATFORM_POSIX_USER32_BMP_BYTES_H_
#define MAKECOVER_PLATFORM_POSIX_USER32_BMP_BYTES_H_

#include <cstdint>
#include <optional>
#include <span>

namespace plat::posix::bmp {

using Bytes = std::span<const std::uint8_t>;

// True when `size` bytes from `offset` lie within `b`.
inline bool Fits(Bytes b, std::uint64_t offset, std::uint64_t size) {
  return offset <= b.size() && size <= b.size() - offset;
}

inline std::optional<std::uint16_t> U16(Bytes b, std::uint64_t offset) {
  if (!Fits(b, offset, 2)) return std::nullopt;
  return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}

inline std::optional<std::uint32_t> U32(Bytes b, std::uint64_t offset) {
  if (!Fits(b, offset, 4)) return std::nullopt;
  return static_cast<std::uint32_t>(b[offset]) | (static_cast<std::uint32_t>(b[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(b[offset + 2]) << 16) |
         (static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

// A signed 32-bit field (the width and height of an info header).
inline std::optional<std::int32_t> S32(Bytes b, std::uint64_t offset) {
  const auto u = U32(b, offset);
  if (!u) return std::nullopt;
  return static_cast<std::int32_t>(*u);
}

}  // namespace plat::posix::bmp

#endif  // MAKECOVER_PLATFORM_POSIX_USER32_BMP_BYTES_H_
