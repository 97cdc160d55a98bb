#include "platform/posix/faxdrv/class_f_layout.h"

#include <algorithm>
#include <cmath>

namespace plat::posix {

ClassFLayout LayOutClassF(const PageGeometry& geometry) {
  ClassFLayout layout;
  layout.y_resolution = geometry.dpi_y <= 98 ? 98 : 196;
  const int max_rows = static_cast<int>(297.0 * layout.y_resolution / 25.4);
  const double dpi_x = geometry.dpi_x > 0 ? geometry.dpi_x : kClassFXResolution;
  const double dpi_y = geometry.dpi_y > 0 ? geometry.dpi_y : layout.y_resolution;
  // True size first, then reduced to fit both ways.
  const double true_x = kClassFXResolution / dpi_x;
  const double true_y = layout.y_resolution / dpi_y;
  const double across = std::max(1.0, geometry.width * true_x);
  const double down = std::max(1.0, geometry.height * true_y);
  const double fit = std::min({1.0, kClassFWidth / across, max_rows / down});
  layout.scale_x = true_x * fit;
  layout.scale_y = true_y * fit;
  layout.rows = std::clamp(static_cast<int>(std::lround(down * fit)), 1, max_rows);
  const long drawn_across = std::lround(geometry.width * layout.scale_x);
  layout.offset_x = static_cast<double>(std::max(0L, (kClassFWidth - drawn_across) / 2));
  return layout;
}

}  // namespace plat::posix
