#include "render/render_cover_page.h"

namespace mc {

void RenderCoverPage(plat::HDC, const JobSettings&, std::int16_t, const char*) {}

}  // namespace mc
