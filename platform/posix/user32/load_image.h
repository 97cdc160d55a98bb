// LoadImageA for bitmaps from files (IMAGE_BITMAP with LR_LOADFROMFILE): a Windows BMP file
// becomes a GDI bitmap of the emulation.
#ifndef MAKECOVER_PLATFORM_POSIX_USER32_LOAD_IMAGE_H_
#define MAKECOVER_PLATFORM_POSIX_USER32_LOAD_IMAGE_H_

#include "platform/platform.h"

namespace plat::posix {

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_USER32_LOAD_IMAGE_H_
