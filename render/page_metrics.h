// PageMetrics: the page and its layout grid in device pixels, set once per run before the first
// page from the job's own paper dimensions and resolution (not from the printer's answer).
//
//                 Orientation 1 (portrait)   any other Orientation
//   PageWidth     PaperWidth  * r / 254      PaperLength * r / 254
//   PageHeight    PaperLength * r / 254      PaperWidth  * r / 254
//   Columns       101                        130
//   Rows          130                        101
//   ListingLimit  10                         10
//   PenUnit       r / 98                     r / 98
//
// r is the EffectiveResolution: the job's YResolution, with 392 taken as 196 (fine fax pages are
// drawn at 196 dpi; the printer settings still get 392). Signed 32-bit arithmetic, divisions
// truncate toward zero.
#ifndef MAKECOVER_RENDER_PAGE_METRICS_H_
#define MAKECOVER_RENDER_PAGE_METRICS_H_

#include <cstdint>

namespace mc {

struct PageMetrics {
  std::int32_t PageWidth = 0;
  std::int32_t PageHeight = 0;
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;
  std::int32_t ListingLimit = 0;
  std::int32_t PenUnit = 0;
};

std::int32_t EffectiveResolution(std::int16_t y_resolution);

PageMetrics ComputePageMetrics(std::int16_t paper_width, std::int16_t paper_length,
                               std::int16_t orientation, std::int16_t y_resolution);

}  // namespace mc

#endif  // MAKECOVER_RENDER_PAGE_METRICS_H_
