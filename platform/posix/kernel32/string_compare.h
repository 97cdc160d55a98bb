// lstrcmpA: comparing narrow strings as Windows sorts words.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_STRING_COMPARE_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_STRING_COMPARE_H_

#include "platform/platform.h"

namespace plat::posix {

int lstrcmpA(LPCSTR first, LPCSTR second);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_STRING_COMPARE_H_
