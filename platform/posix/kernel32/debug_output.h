// OutputDebugStringA: the trace of a program that has no window. Windows hands the text to a
// debugger or a debug-output viewer and drops it when none listens; here it goes to standard
// error when the machine says so (base/machine.h: for the program a driver starts, when
// MAKECOVER_DEBUG=1 was set as it started), and nowhere otherwise.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_DEBUG_OUTPUT_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_DEBUG_OUTPUT_H_

#include <cstdio>

#include "platform/platform.h"

namespace plat::posix {

void OutputDebugStringA(LPCSTR text);

// The text as it is, to `out` (flushed at once), or dropped when `out` is null.
void WriteDebugString(LPCSTR text, std::FILE* out);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_DEBUG_OUTPUT_H_
