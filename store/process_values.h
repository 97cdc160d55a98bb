// The few process-wide values of a run: start-up sets the layout template's path and the label
// library's handle once, the print loop sets the page metrics once before the first page, and
// the page renderer and text blocks only read them afterwards.
#ifndef MAKECOVER_STORE_PROCESS_VALUES_H_
#define MAKECOVER_STORE_PROCESS_VALUES_H_

#include <cstdint>

#include "platform/platform.h"

namespace mc {

// The page and its layout grid in device pixels (see app/page_metrics.h for how they follow
// from the job's paper and resolution).
struct PageMetrics {
  std::int32_t PageWidth = 0;
  std::int32_t PageHeight = 0;
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;
  std::int32_t ListingLimit = 0;
  std::int32_t PenUnit = 0;
};

// The run's metrics (all zero until set).
const PageMetrics& CurrentPageMetrics();
void SetPageMetrics(const PageMetrics& metrics);

// The layout template's path (empty until start-up sets it; at most 259 characters).
const char* LayoutTemplate();
void SetLayoutTemplate(const char* path);

// The label library's module handle (null when it could not be loaded).
plat::HMODULE LabelLibrary();
void SetLabelLibrary(plat::HMODULE module);

}  // namespace mc

#endif  // MAKECOVER_STORE_PROCESS_VALUES_H_
