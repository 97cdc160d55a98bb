// The Gregorian calendar as SYSTEMTIME counts it: months 1..12, days of the week 0 (Sunday)..6.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_CALENDAR_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_CALENDAR_H_

#include "platform/platform.h"

namespace plat::posix {

bool IsLeapYear(int year);
// 0 for a month outside 1..12.
int DaysInMonth(int year, int month);
// The day of the week of a valid date.
int DayOfWeek(int year, int month, int day);

// Whether the date fields (year 1601..30827, month, day) or the time fields (hour, minute,
// second, millisecond) of `time` are in range; the day of the week is not looked at.
bool IsValidDate(const SYSTEMTIME& time);
bool IsValidTime(const SYSTEMTIME& time);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_CALENDAR_H_
