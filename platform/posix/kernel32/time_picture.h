// A time put in the words of a locale by a time picture: h, hh (hour of the 12-hour clock, the
// second with two digits), H, HH (of the 24-hour clock), m, mm (minute), s, ss (second), t (the
// first character of the AM/PM designator), tt (the designator). Longer runs count as two.
//
// The TIME_* flags change the picture first: TIME_FORCE24HOURFORMAT reads h as H;
// TIME_NOMINUTESORSECONDS drops minutes and seconds, TIME_NOSECONDS seconds, TIME_NOTIMEMARKER
// the designator. A dropped field takes with it the literal text before it, back to the field
// it follows ("h:mm:ss tt" without seconds is "h:mm tt"); the text after a dropped field that
// follows none stays ("tt h:mm:ss" without the designator is " h:mm:ss").
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_TIME_PICTURE_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_TIME_PICTURE_H_

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/kernel32/locale_formats.h"

namespace plat::posix {

// UTF-8 in, UTF-8 out; `time` must be a valid time.
std::string FormatTimePicture(const LocaleFormats& locale, const SYSTEMTIME& time,
                              std::string_view picture, DWORD flags);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_TIME_PICTURE_H_
