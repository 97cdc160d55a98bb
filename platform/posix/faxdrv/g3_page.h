// A bilevel page as T.4 Group 3 data: one-dimensional (Modified Huffman), every row begun with an
// EOL, the first pixel in the most significant bit, and the page ended with RTC (six EOLs), as a
// fax modem sends it and as readers of raw G3 and of fax TIFF that read up to the RTC (efax,
// mgetty's g3cat and g32pbm) expect it. The rows are coded by libtiff's Group 3 coder, into
// memory; the RTC follows the last row's padding bits, which T.4 takes as fill before an EOL.
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_G3_PAGE_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_G3_PAGE_H_

#include <string>

#include "platform/posix/faxdrv/ink_page.h"

namespace plat::posix {

// The six EOLs of RTC, from a byte boundary.
inline constexpr unsigned char kG3Rtc[] = {0x00, 0x10, 0x01, 0x00, 0x10, 0x01, 0x00, 0x10, 0x01};

// The rows of `page` as G3 data ending with RTC, in `data`; false when they cannot be coded (no
// memory).
bool EncodeG3Page(InkPage& page, std::string& data);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_G3_PAGE_H_
