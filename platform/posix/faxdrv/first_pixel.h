// Where a byte of a bilevel row holds its first pixel: in its most significant bit (a fax row, as
// TIFF's FillOrder 1 and PNG have it) or in its least significant one (a cairo A1 row on a
// little-endian machine).
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_FIRST_PIXEL_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_FIRST_PIXEL_H_

namespace plat::posix {

enum class FirstPixel { kHighBit, kLowBit };

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_FIRST_PIXEL_H_
