#include "platform/posix/kernel32/local_clock.h"

#include "platform/posix/base/machine.h"

#include <cstdlib>
#include <ctime>

#include "platform/posix/kernel32/calendar.h"

namespace plat::posix {
namespace {

// The decimal number of exactly `digits` digits at `*at`; `*at` moves past it.
std::optional<int> Digits(std::string_view text, std::size_t* at, std::size_t digits) {
  if (*at + digits > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[*at + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  *at += digits;
  return value;
}

bool Separator(std::string_view text, std::size_t* at, char expected) {
  if (*at >= text.size() || text[*at] != expected) return false;
  ++*at;
  return true;
}

SYSTEMTIME HostClock() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(local.tm_year + 1900);
  time.wMonth = static_cast<WORD>(local.tm_mon + 1);
  time.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time.wDay = static_cast<WORD>(local.tm_mday);
  time.wHour = static_cast<WORD>(local.tm_hour);
  time.wMinute = static_cast<WORD>(local.tm_min);
  time.wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);  // no leap second
  time.wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
  return time;
}

}  // namespace

std::optional<SYSTEMTIME> ParseLocalTime(std::string_view text) {
  std::size_t at = 0;
  const auto year = Digits(text, &at, 4);
  const auto month = Separator(text, &at, '-') ? Digits(text, &at, 2) : std::nullopt;
  const auto day = Separator(text, &at, '-') ? Digits(text, &at, 2) : std::nullopt;
  const auto hour = Separator(text, &at, ' ') ? Digits(text, &at, 2) : std::nullopt;
  const auto minute = Separator(text, &at, ':') ? Digits(text, &at, 2) : std::nullopt;
  const auto second = Separator(text, &at, ':') ? Digits(text, &at, 2) : std::nullopt;
  std::optional<int> millisecond = 0;
  if (at < text.size())
    millisecond = Separator(text, &at, '.') ? Digits(text, &at, 3) : std::nullopt;
  if (!year || !month || !day || !hour || !minute || !second || !millisecond || at != text.size()) {
    return std::nullopt;
  }
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(*year);
  time.wMonth = static_cast<WORD>(*month);
  time.wDay = static_cast<WORD>(*day);
  time.wHour = static_cast<WORD>(*hour);
  time.wMinute = static_cast<WORD>(*minute);
  time.wSecond = static_cast<WORD>(*second);
  time.wMilliseconds = static_cast<WORD>(*millisecond);
  if (!IsValidDate(time) || !IsValidTime(time)) return std::nullopt;
  time.wDayOfWeek = static_cast<WORD>(DayOfWeek(time.wYear, time.wMonth, time.wDay));
  return time;
}

SYSTEMTIME HostLocalTime() { return HostClock(); }

std::optional<SYSTEMTIME> FixedLocalTime(const EnvironmentLookup& variable) {
  const char* fixed = variable(kTestLocalTimeVariable);
  return fixed != nullptr ? ParseLocalTime(fixed) : std::nullopt;
}

SYSTEMTIME ReadLocalClock() {
  const std::optional<SYSTEMTIME>& fixed = CurrentMachine().fixed_local_time;
  return fixed ? *fixed : HostClock();
}

}  // namespace plat::posix
