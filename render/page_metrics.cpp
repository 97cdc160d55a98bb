#include "render/page_metrics.h"

#include "base/fax_resolution.h"

namespace mc {
std::int32_t EffectiveResolution(std::int16_t y_resolution) {
  return base::FaxDrawingResolution(y_resolution);
}

PageMetrics ComputePageMetrics(std::int16_t paper_width, std::int16_t paper_length,
                               std::int16_t orientation, std::int16_t y_resolution) {
  const std::int32_t r = EffectiveResolution(y_resolution);
  const bool portrait = orientation == 1;
  PageMetrics m;
  m.PageWidth = (portrait ? paper_width : paper_length) * r / 254;
  m.PageHeight = (portrait ? paper_length : paper_width) * r / 254;
  m.Columns = portrait ? 101 : 130;
  m.Rows = portrait ? 130 : 101;
  m.ListingLimit = 10;
  m.PenUnit = r / 98;
  return m;
}

}  // namespace mc
