// LoadStringA: a string resource of a loaded library (RT_STRING tables of its PE image),
// converted to the system code page and cut to the buffer.
#ifndef MAKECOVER_PLATFORM_POSIX_USER32_LOAD_STRING_H_
#define MAKECOVER_PLATFORM_POSIX_USER32_LOAD_STRING_H_

#include "platform/platform.h"

namespace plat::posix {

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_USER32_LOAD_STRING_H_
