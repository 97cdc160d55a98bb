// The local time of the emulation: the host's clock read in its local time zone.
//
// Test facility: when the environment variable MAKECOVER_TEST_LOCAL_TIME holds a valid local
// time "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD HH:MM:SS.mmm" (years 1601..30827) as a machine is
// built (base/machine.h), that machine's clock stands still at that time, so that tests of a
// built program see a date and time they know. Any other value is ignored.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_LOCAL_CLOCK_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_LOCAL_CLOCK_H_

#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/base/root.h"

namespace plat::posix {

constexpr char kTestLocalTimeVariable[] = "MAKECOVER_TEST_LOCAL_TIME";

// The current machine's local time, wDayOfWeek 0 for Sunday.
SYSTEMTIME ReadLocalClock();

// The host's clock in its local time zone.
SYSTEMTIME HostLocalTime();

// The time MAKECOVER_TEST_LOCAL_TIME fixes, as `variable` gives it; nullopt for none.
std::optional<SYSTEMTIME> FixedLocalTime(const EnvironmentLookup& variable);

// "YYYY-MM-DD HH:MM:SS[.mmm]" as a SYSTEMTIME with its day of the week, or nullopt when the
// text is not of that form or not a valid time.
std::optional<SYSTEMTIME> ParseLocalTime(std::string_view text);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_LOCAL_CLOCK_H_
