// The pixels of an uncompressed BMP: rows of palette indexes (1, 4, 8 bits), bit fields (16,
// 32 bits) or blue-green-red bytes (24 bits), each row padded to a multiple of 4 bytes.
#ifndef MAKECOVER_PLATFORM_POSIX_USER32_BMP_ROWS_H_
#define MAKECOVER_PLATFORM_POSIX_USER32_BMP_ROWS_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/posix/user32/bmp_info.h"

namespace plat::posix::bmp {

// width x height pixels (0x00RRGGBB, top row first), or nullopt when the pixel data is shorter
// than the rows. The last row's padding may be missing; every other byte must be there. An
// index beyond the palette gives black.
std::optional<std::vector<std::uint32_t>> DecodeRows(const BmpInfo& info);

// The palette indexes of rows of 1, 4 or 8 bits, laid out as DecodeRows's colours.
std::optional<std::vector<std::uint8_t>> DecodeIndexRows(const BmpInfo& info);

}  // namespace plat::posix::bmp

#endif  // MAKECOVER_PLATFORM_POSIX_USER32_BMP_ROWS_H_
