// The Windows locales the emulation knows: for each its identifier (LCID) and name, its ANSI code
// page, and the date and time formats and names that GetDateFormatA / GetTimeFormatA use, as
// Windows has them. Every text here is UTF-8.
//
// Format pictures use the letters of the Win32 date and time pictures (d, M, y, g; h, H, m, s,
// t) and '...' for literal text.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_LOCALE_FORMATS_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_LOCALE_FORMATS_H_

#include <array>
#include <span>
#include <string_view>

#include "platform/platform.h"

namespace plat::posix {

struct LocaleFormats {
  LCID lcid;
  const char* name;  // "en-US"
  unsigned ansi_code_page;
  const char* short_date;
  const char* long_date;
  const char* year_month;
  const char* time;
  const char* am;  // "" where the locale has no designator
  const char* pm;
  const char* era;  // the Gregorian era ("A.D.")
  std::array<const char*, 12> months;
  // Month names as they stand after or before a day number ("31 grudnia"); all null where the
  // language uses the plain names there.
  std::array<const char*, 12> genitive_months;
  std::array<const char*, 12> abbreviated_months;
  std::array<const char*, 7> days;  // from Sunday
  std::array<const char*, 7> abbreviated_days;
};

// Every locale of the table, en-US first.
std::span<const LocaleFormats> KnownLocales();

// The locale of `lcid` (sort order bits ignored), or null.
const LocaleFormats* FindLocale(LCID lcid);

// The locale named `name` ("de-DE", "de_DE" and any letter case), or for a bare language
// ("de") the first locale of that language; null when there is none.
const LocaleFormats* FindLocale(std::string_view name);

// en-US, where nothing else names a locale.
const LocaleFormats& DefaultLocale();

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_LOCALE_FORMATS_H_
