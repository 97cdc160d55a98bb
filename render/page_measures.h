// The page's measures in device pixels, worked out from the page metrics and the job's numbers
// in signed 32-bit arithmetic (render/int32_arithmetic.h).
#ifndef MAKECOVER_RENDER_PAGE_MEASURES_H_
#define MAKECOVER_RENDER_PAGE_MEASURES_H_

#include <cstdint>

#include "render/page_metrics.h"

namespace mc {

// The layout unit: the smaller of PageHeight / Rows and PageWidth / Columns. Rows and Columns
// must be positive.
std::int32_t GridUnitOf(const PageMetrics& metrics);

// The footer rule across the page: `margin` (15 grid units) in from either side, at `y` (21 grid
// units above the page's bottom). The date line and the sender block hang on it, and a front end's
// comment lines keep inside its margins.
struct FooterRule {
  std::int32_t margin;
  std::int32_t y;
};
FooterRule FooterRuleOf(const PageMetrics& metrics, std::int32_t grid_unit);

// The comment font's height by style: 21/8, 13/4 and 15/4 grid units for styles 1, 4 and 9,
// 75/16 for every other style.
std::int32_t CommentFontHeight(std::int16_t style, std::int32_t grid_unit);

// The body font's height: 1.9 grid units, truncated.
std::int32_t BodyFontHeight(std::int32_t grid_unit);

// Where the logo goes and how large: `scale` percent of the size at which one bitmap pixel
// covers pen_unit x pen_unit device pixels, placed at `pos_x`/`pos_y` percent of the free
// width/height. A negative scale gives a negative (mirroring) size.
struct LogoPlacement {
  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
};
LogoPlacement PlaceLogo(const PageMetrics& metrics, std::int32_t bitmap_width,
                        std::int32_t bitmap_height, std::int16_t scale, std::int16_t pos_x,
                        std::int16_t pos_y);

}  // namespace mc

#endif  // MAKECOVER_RENDER_PAGE_MEASURES_H_
