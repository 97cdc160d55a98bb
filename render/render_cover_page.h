// RenderCoverPage: draws one cover page on the device context of a page that has been started.
#ifndef MAKECOVER_RENDER_RENDER_COVER_PAGE_H_
#define MAKECOVER_RENDER_RENDER_COVER_PAGE_H_

#include <cstdint>

#include "platform/platform.h"
#include "store/job_settings.h"

namespace mc {

// `receiver_index` is 1..ReceiverCount for a page per receiver, -1 for a page listing all.
// The page renderer is not built yet: pages are left blank.
void RenderCoverPage(plat::HDC dc, const JobSettings& settings, std::int16_t receiver_index,
                     const char* printer_name);

}  // namespace mc

#endif  // MAKECOVER_RENDER_RENDER_COVER_PAGE_H_
