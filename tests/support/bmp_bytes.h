// BMP files made byte by byte for tests: the file header and a BITMAPINFOHEADER with the values
// given (little-endian, 54 bytes), to which a test appends its pixels.
#ifndef MAKECOVER_TESTS_SUPPORT_BMP_BYTES_H_
#define MAKECOVER_TESTS_SUPPORT_BMP_BYTES_H_

#include <cstdint>
#include <vector>

namespace mctest {

// "BM", the file size, two reserved zeros, the pixels' offset; then the info header's size,
// width, height, one plane, the bits per pixel and six zeros (BI_RGB, no image size, no
// resolution, no palette counts), which a test may overwrite.
std::vector<std::uint8_t> BmpHeaders(std::uint32_t file_size, std::uint32_t pixel_offset,
                                     std::uint32_t header_size, std::int32_t width,
                                     std::int32_t height, std::uint16_t bits);

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_BMP_BYTES_H_
