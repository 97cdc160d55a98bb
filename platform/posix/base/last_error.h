// The calling thread's last-error value, as GetLastError/SetLastError keep it.
#ifndef MAKECOVER_PLATFORM_POSIX_BASE_LAST_ERROR_H_
#define MAKECOVER_PLATFORM_POSIX_BASE_LAST_ERROR_H_

#include "platform/platform.h"

namespace plat::posix {

DWORD LastError();
void SetError(DWORD error);

// The calls of the seam, under their Win32 names.
inline DWORD GetLastError() { return LastError(); }
inline void SetLastError(DWORD error) { SetError(error); }

// Maps an errno value to the nearest Win32 error code.
DWORD ErrorFromErrno(int error_number);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_BASE_LAST_ERROR_H_
