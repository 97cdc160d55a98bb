#include "render/text_blocks.h"

namespace mc {

void DrawDateLine(plat::HDC, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                  const JobSettings&) {}

void DrawSenderBlock(plat::HDC, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                     const JobSettings&) {}

void DrawReceiverList(plat::HDC, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                      std::int32_t, std::int16_t, const char*) {}

}  // namespace mc
