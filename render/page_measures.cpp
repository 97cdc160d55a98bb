#include "render/page_measures.h"

#include <algorithm>

#include "render/int32_arithmetic.h"

namespace mc {
namespace {

// (a × b) formed in 32 bits, then divided by 100.0 and truncated.
std::int32_t Percent(std::int32_t a, std::int32_t b) {
  return TruncateToInt32(static_cast<double>(Mul32(a, b)) / 100.0);
}

}  // namespace

std::int32_t GridUnitOf(const PageMetrics& metrics) {
  return std::min(metrics.PageHeight / metrics.Rows, metrics.PageWidth / metrics.Columns);
}

FooterRule FooterRuleOf(const PageMetrics& metrics, std::int32_t grid_unit) {
  return {Mul32(15, grid_unit), Sub32(metrics.PageHeight, Mul32(21, grid_unit))};
}

std::int32_t CommentFontHeight(std::int16_t style, std::int32_t grid_unit) {
  switch (style) {
    case 1:
      return Mul32(21, grid_unit) / 8;
    case 4:
      return Mul32(13, grid_unit) / 4;
    case 9:
      return Mul32(15, grid_unit) / 4;
    default:
      return Mul32(75, grid_unit) / 16;
  }
}

std::int32_t BodyFontHeight(std::int32_t grid_unit) {
  return TruncateToInt32(static_cast<double>(grid_unit) * 1.9);
}

LogoPlacement PlaceLogo(const PageMetrics& metrics, std::int32_t bitmap_width,
                        std::int32_t bitmap_height, std::int16_t scale, std::int16_t pos_x,
                        std::int16_t pos_y) {
  LogoPlacement placement{};
  placement.width = Percent(Mul32(scale, bitmap_width), metrics.PenUnit);
  placement.height = Percent(Mul32(scale, bitmap_height), metrics.PenUnit);
  placement.x = Percent(Sub32(metrics.PageWidth, placement.width), pos_x);
  placement.y = Percent(Sub32(metrics.PageHeight, placement.height), pos_y);
  return placement;
}

}  // namespace mc
