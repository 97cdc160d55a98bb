// Where a drawn page lands on a TIFF Class F page: 1728 pixels across at 204 dpi, 98 or 196
// lines per inch down (98 for a page drawn at 98, 196 otherwise), and no longer than an A4 page
// (297 mm), the length a fax receiver prints without reducing. The page keeps its true size
// when it fits, else it is reduced evenly until it does; it is centred across.
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_CLASS_F_LAYOUT_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_CLASS_F_LAYOUT_H_

#include "platform/posix/faxdrv/page_writer.h"

namespace plat::posix {

constexpr int kClassFWidth = 1728;
constexpr int kClassFXResolution = 204;

struct ClassFLayout {
  int rows = 0;          // image length
  int y_resolution = 0;  // 98 or 196
  // A drawn pixel (x, y) lands at (x * scale_x + offset_x, y * scale_y).
  double scale_x = 1;
  double scale_y = 1;
  double offset_x = 0;
};

ClassFLayout LayOutClassF(const PageGeometry& geometry);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_CLASS_F_LAYOUT_H_
