/*
 * Builds the headers of a BMP file by appending each field to one growing vector, lowest byte
 * first, so the order of the calls is the layout of the file.
 */
#include "tests/support/bmp_bytes.h"

namespace mctest {

std::vector<std::uint8_t> BmpHeaders(std::uint32_t file_size, std::uint32_t pixel_offset,
                                     std::uint32_t header_size, std::int32_t width,
                                     std::int32_t height, std::uint16_t bits) {
  std::vector<std::uint8_t> b = {'B', 'M'};
  const auto u32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto u16 = [&b](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  u32(file_size);
  u32(0);
  u32(pixel_offset);
  u32(header_size);
  u32(static_cast<std::uint32_t>(width));
  // The cast keeps the two's complement bits, so a height of -2 is written as FE FF FF FF.
  u32(static_cast<std::uint32_t>(height));
  u16(1);
  u16(bits);
  for (int i = 0; i < 6; ++i) u32(0);
  return b;
}

}  // namespace mctest
