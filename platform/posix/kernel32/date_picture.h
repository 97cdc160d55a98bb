// A date put in the words of a locale by a date picture: d (day), dd (day of two digits), ddd
// (abbreviated day name), dddd (day name); M, MM, MMM, MMMM (month, two digits, abbreviated
// name, name; the name is the genitive form where the locale has one and the picture also shows
// the day's number); y (year of at most two digits), yy (two digits), yyy and longer (the whole
// year); g and gg (the era). Longer runs of d and M count as the longest form.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_DATE_PICTURE_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_DATE_PICTURE_H_

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/kernel32/locale_formats.h"

namespace plat::posix {

// UTF-8 in, UTF-8 out; `date` must be a valid date with its day of the week right.
std::string FormatDatePicture(const LocaleFormats& locale, const SYSTEMTIME& date,
                              std::string_view picture);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_DATE_PICTURE_H_
