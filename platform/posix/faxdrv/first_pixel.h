// Where a byte of a bilevel row holds its first pixel: in its most significant bit (a fax row, as
// TIFF's FillOrder 1 and PNG have it) or in its least significant one (a cairo A1 row on a
// little-endian machine).
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_FIRST_PIXEL_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_FIRST_PIXEL_H_

#include <bit>

namespace plat::posix {

enum class FirstPixel { kHighBit, kLowBit };

// How cairo's A1 rows hold their pixels on this machine: packed into 32-bit words from the least
// significant bit, so each byte holds its eight pixels from its low bit on a little-endian
// machine and from its high bit on a big-endian one.
inline constexpr FirstPixel kA1FirstPixel =
    std::endian::native == std::endian::little ? FirstPixel::kLowBit : FirstPixel::kHighBit;

// `byte` with its eight bits in reverse order: a byte of pixels from one order into the other.
constexpr unsigned char ReverseBits(unsigned char byte) {
  unsigned char reversed = 0;
  for (int i = 0; i < 8; ++i) {
    if ((byte & (1u << i)) != 0) reversed = static_cast<unsigned char>(reversed | (0x80u >> i));
  }
  return reversed;
}
static_assert(ReverseBits(0x01) == 0x80 && ReverseBits(0xC4) == 0x23);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_FIRST_PIXEL_H_
