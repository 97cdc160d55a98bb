// The pixels of a BI_RLE8 or BI_RLE4 BMP. The stream is a sequence of byte pairs, bottom row
// first:
//   n > 0, c      n pixels: RLE8 the index c each; RLE4 the high and low nibble of c in turn
//   0, 0          end of line: the next row, at its left edge
//   0, 1          end of bitmap
//   0, 2, dx, dy  move dx pixels right and dy rows up
//   0, n >= 3     n pixels given one by one (RLE8 a byte each, RLE4 a nibble each, high first),
//                 padded to an even number of bytes
// Pixels the stream does not set keep palette index 0. A row may be filled up to its stored
// length, padding to a multiple of 4 bytes included (encoders compress the rows as stored); the
// pixels beyond the width are dropped.
#ifndef MAKECOVER_PLATFORM_POSIX_USER32_BMP_RLE_H_
#define MAKECOVER_PLATFORM_POSIX_USER32_BMP_RLE_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/posix/user32/bmp_info.h"

namespace plat::posix::bmp {

// width x height palette indexes (top row first), or nullopt when the stream writes past the
// end of a stored row or above the top row, moves outside the stored rows, or ends before its
// end of bitmap.
std::optional<std::vector<std::uint8_t>> DecodeRle(const BmpInfo& info);

}  // namespace plat::posix::bmp

#endif  // MAKECOVER_PLATFORM_POSIX_USER32_BMP_RLE_H_
