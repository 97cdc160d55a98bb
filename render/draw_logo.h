// The logo of a page: the job's bitmap file (LogoPath) loaded as a device-independent bitmap
// section, stretched onto the page with SRCCOPY at the size and place that PlaceLogo gives.
// A file that does not load, or a bitmap whose size cannot be read, leaves the logo out: nothing
// more is made or drawn (no memory device context, no StretchBlt), and a loaded bitmap is still
// deleted.
#ifndef MAKECOVER_RENDER_DRAW_LOGO_H_
#define MAKECOVER_RENDER_DRAW_LOGO_H_

#include "platform/platform.h"
#include "render/cover_run.h"
#include "render/page_metrics.h"

namespace mc {

void DrawLogo(plat::HDC dc, const CoverRun& run, const PageMetrics& metrics);

}  // namespace mc

#endif  // MAKECOVER_RENDER_DRAW_LOGO_H_
