// Local time and its formats: GetLocalTime, and GetDateFormatA / GetTimeFormatA with the
// Windows formats of the system locale.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_DATE_TIME_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_DATE_TIME_H_

#include "platform/platform.h"

namespace plat::posix {

void GetLocalTime(SYSTEMTIME* time);
int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR format, LPSTR buffer,
                   int size);
int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR format, LPSTR buffer,
                   int size);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_DATE_TIME_H_
