#include "platform/posix/kernel32/date_time.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/posix/base/last_error.h"
#include "platform/posix/kernel32/calendar.h"
#include "platform/posix/kernel32/code_page.h"
#include "platform/posix/kernel32/date_picture.h"
#include "platform/posix/kernel32/local_clock.h"
#include "platform/posix/kernel32/locale_formats.h"
#include "platform/posix/kernel32/substituting_conversion.h"
#include "platform/posix/kernel32/system_locale.h"
#include "platform/posix/kernel32/time_picture.h"

namespace plat::posix {
namespace {

constexpr DWORD kLocaleFlags = LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;
constexpr DWORD kDateFormatFlags = DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH;
constexpr DWORD kReadingFlags = DATE_LTRREADING | DATE_RTLREADING;
constexpr DWORD kDateFlags =
    kLocaleFlags | kDateFormatFlags | kReadingFlags | DATE_USE_ALT_CALENDAR;
constexpr DWORD kTimeFlags = kLocaleFlags | TIME_NOMINUTESORSECONDS | TIME_NOSECONDS |
                             TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT;

int Fail(DWORD error) {
  SetError(error);
  return 0;
}

const LocaleFormats* Resolve(LCID lcid) {
  if (lcid == LOCALE_SYSTEM_DEFAULT || lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_NEUTRAL) {
    return &SystemLocale();
  }
  return FindLocale(lcid);
}

unsigned CodePageFor(const LocaleFormats& locale, DWORD flags) {
  return (flags & LOCALE_USE_CP_ACP) != 0 ? SystemCodePage() : locale.ansi_code_page;
}

bool MoreThanOne(DWORD bits) { return (bits & (bits - 1)) != 0; }

bool ValidDateFlags(DWORD flags, LPCSTR format) {
  if ((flags & ~kDateFlags) != 0) return false;
  if (MoreThanOne(flags & kDateFormatFlags) || (flags & kReadingFlags) == kReadingFlags) {
    return false;
  }
  return format == nullptr || (flags & (kDateFormatFlags | LOCALE_NOUSEROVERRIDE)) == 0;
}

bool ValidTimeFlags(DWORD flags, LPCSTR format) {
  if ((flags & ~kTimeFlags) != 0) return false;
  return format == nullptr || (flags & LOCALE_NOUSEROVERRIDE) == 0;
}

// Copies `text` and its NUL into the caller's buffer, or gives the size it needs.
int Deliver(const std::string& text, LPSTR buffer, int size) {
  const std::size_t needed = text.size() + 1;
  if (size == 0) return static_cast<int>(needed);
  if (needed > static_cast<std::size_t>(size)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(buffer, text.c_str(), needed);
  return static_cast<int>(needed);
}

const char* DefaultDatePicture(const LocaleFormats& locale, DWORD flags) {
  if ((flags & DATE_LONGDATE) != 0) return locale.long_date;
  if ((flags & DATE_YEARMONTH) != 0) return locale.year_month;
  return locale.short_date;
}

// The picture given, decoded from `cp`, or the default one.
std::string Picture(LPCSTR format, unsigned cp, const char* default_picture) {
  return format != nullptr ? CodePageToUtf8OrQuestionMarks(format, cp) : default_picture;
}

std::optional<SYSTEMTIME> DateToFormat(const SYSTEMTIME* date) {
  SYSTEMTIME value = date != nullptr ? *date : ReadLocalClock();
  if (!IsValidDate(value)) return std::nullopt;
  value.wDayOfWeek = static_cast<WORD>(DayOfWeek(value.wYear, value.wMonth, value.wDay));
  return value;
}

}  // namespace

void GetLocalTime(SYSTEMTIME* time) {
  if (time != nullptr) *time = ReadLocalClock();
}

int GetDateFormatA(LCID lcid, DWORD flags, const SYSTEMTIME* date, LPCSTR format, LPSTR buffer,
                   int size) {
  if (size < 0 || (size > 0 && buffer == nullptr)) return Fail(ERROR_INVALID_PARAMETER);
  const LocaleFormats* locale = Resolve(lcid);
  if (locale == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (!ValidDateFlags(flags, format)) return Fail(ERROR_INVALID_FLAGS);
  const std::optional<SYSTEMTIME> value = DateToFormat(date);
  if (!value) return Fail(ERROR_INVALID_PARAMETER);
  const unsigned cp = CodePageFor(*locale, flags);
  const std::string picture = Picture(format, cp, DefaultDatePicture(*locale, flags));
  return Deliver(Utf8ToCodePageOrQuestionMarks(FormatDatePicture(*locale, *value, picture), cp),
                 buffer, size);
}

int GetTimeFormatA(LCID lcid, DWORD flags, const SYSTEMTIME* time, LPCSTR format, LPSTR buffer,
                   int size) {
  if (size < 0 || (size > 0 && buffer == nullptr)) return Fail(ERROR_INVALID_PARAMETER);
  const LocaleFormats* locale = Resolve(lcid);
  if (locale == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (!ValidTimeFlags(flags, format)) return Fail(ERROR_INVALID_FLAGS);
  const SYSTEMTIME value = time != nullptr ? *time : ReadLocalClock();
  if (!IsValidTime(value)) return Fail(ERROR_INVALID_PARAMETER);
  const unsigned cp = CodePageFor(*locale, flags);
  const std::string picture = Picture(format, cp, locale->time);
  return Deliver(
      Utf8ToCodePageOrQuestionMarks(FormatTimePicture(*locale, value, picture, flags), cp), buffer,
      size);
}

}  // namespace plat::posix
