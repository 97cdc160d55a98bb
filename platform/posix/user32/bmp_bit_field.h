// One colour channel of a 16 or 32 bits per pixel BMP: where its bits lie in the pixel value
// (from a BI_BITFIELDS mask, or the fixed 5-5-5 and 8-8-8 layouts of BI_RGB) and how a value of
// that many bits becomes an 8-bit intensity.
#ifndef MAKECOVER_PLATFORM_POSIX_USER32_BMP_BIT_FIELD_H_
#define MAKECOVER_PLATFORM_POSIX_USER32_BMP_BIT_FIELD_H_

#include <cstdint>
#include <optional>

namespace plat::posix::bmp {

struct BitField {
  int shift = 0;  // the lowest bit of the field
  int width = 0;  // bits; 0 for an empty mask (the channel is always 0)

  // The channel of `pixel` as 0..255: a field of more than 8 bits gives its top 8 bits, one of
  // fewer its bits repeated (the largest value gives 255).
  std::uint8_t Intensity(std::uint32_t pixel) const;
};

// The field of `mask` in a pixel of `bits_per_pixel` bits: nullopt when the mask's bits are not
// one contiguous run or reach above the pixel's bits.
std::optional<BitField> BitFieldOfMask(std::uint32_t mask, int bits_per_pixel);

}  // namespace plat::posix::bmp

#endif  // MAKECOVER_PLATFORM_POSIX_USER32_BMP_BIT_FIELD_H_
