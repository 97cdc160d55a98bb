// Local time and its formats: GetLocalTime, and GetDateFormatA / GetTimeFormatA with the
// Windows formats of the locales in locale_formats.h.
//
// GetLocalTime reads the host's clock in its local time zone (see local_clock.h for the test
// facility MAKECOVER_TEST_LOCAL_TIME, which fixes it). LOCALE_SYSTEM_DEFAULT,
// LOCALE_USER_DEFAULT and LOCALE_NEUTRAL all name the system locale of system_locale.h; any
// other locale must be an LCID of the table. The text is in the system code page with
// LOCALE_USE_CP_ACP and in the locale's own ANSI code page without it, both ways (the picture
// given and the result); a character the code page lacks becomes '?'.
//
// Failures, with the last error: ERROR_INVALID_PARAMETER for a negative size, a size without a
// buffer, an unknown locale or a date or time out of range (a wrong day of the week is put
// right, not refused); ERROR_INVALID_FLAGS for an unknown flag, two of DATE_SHORTDATE,
// DATE_LONGDATE and DATE_YEARMONTH, both reading orders, or a picture together with a
// date-format flag or LOCALE_NOUSEROVERRIDE; ERROR_INSUFFICIENT_BUFFER when the text with its
// NUL does not fit (the buffer is then left as it was). Size 0 gives the size needed, NUL
// included. DATE_USE_ALT_CALENDAR and the reading orders are taken and change nothing: the
// table has the Gregorian calendar only.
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
