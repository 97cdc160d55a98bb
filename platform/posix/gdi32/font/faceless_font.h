// The font of last resort, for a system where no face can be found or read: the cell of a
// common sans face for the height, text of no width, nothing drawn.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FACELESS_FONT_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FACELESS_FONT_H_

#include <memory>

#include "platform/platform.h"
#include "platform/posix/gdi32/font/font_face.h"

namespace plat::posix {

std::shared_ptr<const RealizedFont> MakeFacelessFont(LONG lf_height, unsigned code_page);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FACELESS_FONT_H_
