// The system locale of the Linux emulation: the one locale that LOCALE_SYSTEM_DEFAULT and
// LOCALE_USER_DEFAULT name.
//
// It is, in this order: the value Locale in section [System] of $MAKECOVER_ROOT/system.ini
// ("de-DE"; "de_DE" and a bare language such as "de" are taken too); else the POSIX locale of
// the environment, which is the first of LC_ALL, LC_TIME and LANG that is set and not empty
// ("de_DE.UTF-8@euro" names de-DE); else en-US. A name that is not a locale of the table (a
// Locale value of system.ini, or the environment's "C", "POSIX" or an unknown language) counts
// as not given, and the next of these three sources is asked.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_SYSTEM_LOCALE_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_SYSTEM_LOCALE_H_

#include <string_view>

#include "platform/posix/base/root.h"
#include "platform/posix/kernel32/locale_formats.h"
#include "platform/posix/kernel32/profile_reader.h"

namespace plat::posix {

// The current machine's (machine.h).
const LocaleFormats& SystemLocale();

// The system locale as described above, from the root's system.ini (null when it is missing or
// cannot be read) and the environment; read once, when a machine is built.
const LocaleFormats& SystemLocaleOf(const Profile* system_ini, const EnvironmentLookup& variable);

// The locale a POSIX locale name ("ja_JP.UTF-8", "de_DE@euro", "fr") stands for, or null.
const LocaleFormats* LocaleOfPosixName(std::string_view posix_name);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_SYSTEM_LOCALE_H_
