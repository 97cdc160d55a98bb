#include "platform/posix/user32/bmp_bit_field.h"

#include <bit>

namespace plat::posix::bmp {

std::uint8_t BitField::Intensity(std::uint32_t pixel) const {
  if (width == 0) return 0;
  const std::uint32_t value = (pixel >> shift) & (0xFFFFFFFFu >> (32 - width));
  if (width >= 8) return static_cast<std::uint8_t>(value >> (width - 8));
  // Fewer than 8 bits: they are repeated below themselves, so that 0 stays 0, all ones give
  // 255 and the steps between are as even as 8 bits allow (5 bits: 0, 8, 16, ... 247, 255).
  std::uint32_t out = value << (8 - width);
  for (int filled = width; filled < 8; filled *= 2) out |= out >> filled;
  return static_cast<std::uint8_t>(out);
}

std::optional<BitField> BitFieldOfMask(std::uint32_t mask, int bits_per_pixel) {
  if (mask == 0) return BitField{};
  if (bits_per_pixel < 32 && (mask >> bits_per_pixel) != 0) return std::nullopt;
  const int shift = std::countr_zero(mask);
  const std::uint32_t run = mask >> shift;
  if ((run & (run + 1)) != 0) return std::nullopt;  // a gap between the mask's bits
  return BitField{shift, std::popcount(run)};
}

}  // namespace plat::posix::bmp
