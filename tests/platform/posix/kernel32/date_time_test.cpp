// GetLocalTime, GetDateFormatA and GetTimeFormatA of the emulation: the formats of each locale
// of the table, pictures, flags, buffer sizes, refused input, the code page of the text, and
// where the system locale comes from.
#include "platform/posix/kernel32/date_time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>

#include "platform/posix/base/last_error.h"
#include "platform/posix/kernel32/calendar.h"
#include "platform/posix/kernel32/local_clock.h"
#include "platform/posix/kernel32/system_locale.h"
#include "tests/support/temp_root.h"

namespace {

using plat::DWORD;
using plat::LCID;
using plat::SYSTEMTIME;
using plat::posix::GetDateFormatA;
using plat::posix::GetTimeFormatA;

// With this flag the picture and the result are in the system code page. The fixture sets that to
// UTF-8, so expected texts can be written here as plain UTF-8 literals. Without it the bytes are
// in the locale's own code page.
constexpr DWORD kAcp = plat::LOCALE_USE_CP_ACP;
constexpr LCID kSystem = plat::LOCALE_SYSTEM_DEFAULT;

// Does no range check, so tests can also build refused dates such as month 13. It leaves
// wDayOfWeek at 0, which means Sunday, so a test that expects another day name also proves that
// the weekday is worked out from the date.
SYSTEMTIME At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  SYSTEMTIME t{};
  t.wYear = static_cast<plat::WORD>(year);
  t.wMonth = static_cast<plat::WORD>(month);
  t.wDay = static_cast<plat::WORD>(day);
  t.wHour = static_cast<plat::WORD>(hour);
  t.wMinute = static_cast<plat::WORD>(minute);
  t.wSecond = static_cast<plat::WORD>(second);
  return t;
}

// Day 31 cannot be taken for a month, which shows the order of the fields. The one-digit hour,
// minute and second show which of them a locale pads: 5:03:09 against 05:03:09.
const SYSTEMTIME kMorning = At(2026, 12, 31, 5, 3, 9);     // a Thursday
// The counterpart of kMorning: a one-digit day and month show date padding, and hour 17 tells
// 12-hour from 24-hour formats.
const SYSTEMTIME kAfternoon = At(2026, 9, 6, 17, 45, 30);  // a Sunday

using FormatCall = int (*)(LCID, DWORD, const SYSTEMTIME*, plat::LPCSTR, plat::LPSTR, int);

// The text of one call, or "error <n>" when it fails; checks the result counts the NUL.
std::string Format(FormatCall call, LCID lcid, DWORD flags, const SYSTEMTIME* t,
                   const char* picture = nullptr) {
  char buffer[256];
  // Cleared first, so that the code reported after a failure is the one this call set and not one
  // left by an earlier call.
  plat::posix::SetError(0);
  const int n = call(lcid, flags, t, picture, buffer, sizeof buffer);
  // Zero can mean nothing but failure, because an empty text still counts its NUL and returns 1. A
  // picture that yields no text therefore gives "" here and not an error.
  if (n == 0) return "error " + std::to_string(plat::posix::LastError());
  EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(buffer) + 1);
  return buffer;
}
// Takes the time by reference, so it cannot pass a null one. Tests of the null case call Format
// directly.
std::string Date(LCID lcid, DWORD flags, const SYSTEMTIME& t, const char* picture = nullptr) {
  return Format(GetDateFormatA, lcid, flags, &t, picture);
}
std::string Time(LCID lcid, DWORD flags, const SYSTEMTIME& t, const char* picture = nullptr) {
  return Format(GetTimeFormatA, lcid, flags, &t, picture);
}

// No locale and no fixed time in the environment the machine is built with, unless `variables`
// name one.
const mctest::MachineVariables kNoLocale = {{"LC_ALL", std::nullopt},
                                            {"LC_TIME", std::nullopt},
                                            {"LANG", std::nullopt},
                                            {plat::posix::kTestLocalTimeVariable, std::nullopt}};

void WriteSystemIni(mctest::TempRoot& root, const std::string& text,
                    const mctest::MachineVariables& variables = kNoLocale) {
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // Reload runs. A named stream still open at that point could leave it unwritten in its buffer.
  std::ofstream(root / "system.ini") << text;
  root.Reload(variables);
}

// Every test runs in its own root, with system.ini in UTF-8 so that every locale's names can
// be compared as they are, and with no locale in the environment.
class DateTimeTest : public ::testing::Test {
 protected:
  // Runs anew for each test, so a test may replace system.ini or the environment without affecting
  // the next one.
  DateTimeTest() { WriteSystemIni(root_, "[System]\nCodePage=65001\n"); }
  mctest::TempRoot root_;
};

// No picture and no format flag are passed, so the locale's default format is used: the short
// date, and the time with seconds. Korean puts its AM/PM marker before the hour, which matters
// again when that marker is dropped.
TEST_F(DateTimeTest, EachLocaleHasItsShortDateAndLongTime) {
  const struct {
    LCID lcid;
    const char* date;
    const char* morning;
    const char* afternoon;
  } kCases[] = {
      {0x0409, "12/31/2026", "5:03:09 AM", "5:45:30 PM"},
      {0x0809, "31/12/2026", "05:03:09", "17:45:30"},
      {0x0407, "31.12.2026", "05:03:09", "17:45:30"},
      {0x040C, "31/12/2026", "05:03:09", "17:45:30"},
      {0x0C0A, "31/12/2026", "5:03:09", "17:45:30"},
      {0x040A, "31/12/2026", "5:03:09", "17:45:30"},  // Spanish, traditional sort
      {0x0410, "31/12/2026", "05:03:09", "17:45:30"},
      {0x0413, "31-12-2026", "05:03:09", "17:45:30"},
      {0x0416, "31/12/2026", "05:03:09", "17:45:30"},
      {0x0415, "31.12.2026", "05:03:09", "17:45:30"},
      {0x0419, "31.12.2026", "5:03:09", "17:45:30"},
      {0x0411, "2026/12/31", "5:03:09", "17:45:30"},
      {0x0804, "2026/12/31", "5:03:09", "17:45:30"},
      {0x0412, "2026-12-31", "오전 5:03:09", "오후 5:45:30"},
  };
  for (const auto& c : kCases) {
    // The trace prints the locale in decimal: 0x0409 shows as 1033.
    SCOPED_TRACE(c.lcid);
    EXPECT_EQ(Date(c.lcid, kAcp, kMorning), c.date);
    EXPECT_EQ(Time(c.lcid, kAcp, kMorning), c.morning);
    EXPECT_EQ(Time(c.lcid, kAcp, kAfternoon), c.afternoon);
  }
  // Neither format pads: the 6th of September is 9/6/2026 in the first and 6-9-2026 in the second.
  // The table's dates, with day 31 and month 12, cannot show this.
  EXPECT_EQ(Date(0x0409, kAcp, kAfternoon), "9/6/2026");
  EXPECT_EQ(Date(0x0413, kAcp, kAfternoon), "6-9-2026");
}

// Russian and Polish month names change case beside a day number: "31 декабря" in the long date,
// but "Декабрь" in the year-month format, which has no day. Naming DATE_SHORTDATE gives the same
// text as naming no format.
TEST_F(DateTimeTest, LongDatesAndYearMonthsUseTheLocalesNames) {
  const struct {
    LCID lcid;
    DWORD flags;
    const char* expected;
  } kCases[] = {
      {0x0409, plat::DATE_LONGDATE, "Thursday, December 31, 2026"},
      {0x0407, plat::DATE_LONGDATE, "Donnerstag, 31. Dezember 2026"},
      {0x040C, plat::DATE_LONGDATE, "jeudi 31 décembre 2026"},
      {0x0C0A, plat::DATE_LONGDATE, "jueves, 31 de diciembre de 2026"},
      {0x0415, plat::DATE_LONGDATE, "czwartek, 31 grudnia 2026"},  // genitive after the day
      {0x0419, plat::DATE_LONGDATE, "31 декабря 2026 г."},
      {0x0411, plat::DATE_LONGDATE, "2026年12月31日"},
      {0x0412, plat::DATE_LONGDATE, "2026년 12월 31일 목요일"},
      {0x0419, plat::DATE_YEARMONTH, "Декабрь 2026"},  // no day: the plain name
      {0x0416, plat::DATE_YEARMONTH, "dezembro de 2026"},
      {0x0409, plat::DATE_SHORTDATE, "12/31/2026"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Date(c.lcid, kAcp | c.flags, kMorning), c.expected);
  }
}

// A run of one letter is one field, and its length picks the form; runs past the longest form
// repeat it, so ddddd gives Sunday as dddd does. In 'd''M' d 'open d the first quotes keep d and M
// as text, the doubled quote inside them yields one quote mark, the bare d becomes 6, and the
// unclosed last quote runs to the end.
TEST_F(DateTimeTest, DatePictures) {
  const struct {
    LCID lcid;
    const char* picture;
    const char* expected;
  } kCases[] = {
      {0x0409, "d dd ddd dddd ddddd", "6 06 Sun Sunday Sunday"},
      {0x0409, "M MM MMM MMMM MMMMM", "9 09 Sep September September"},
      {0x0409, "y yy yyy yyyy yyyyy", "26 26 2026 2026 2026"},
      {0x0409, "g gg", "A.D. A.D."},
      {0x0409, "'d''M' d 'open d", "d'M 6 open d"},
      {0x0409, "''dd''", "06"},                // empty quotes
      {0x0409, "hh:mm:ss tt", "hh:mm:ss tt"},  // time letters are text here
      {0x0409, "", ""},
      {0x0419, "MMMM", "Сентябрь"},
      {0x0419, "d MMMM", "6 сентября"},
      {0x0419, "MMMM, dddd", "Сентябрь, воскресенье"},  // a day name is no day number
      {0x0415, "dd MMMM yyyy", "06 września 2026"},
      {0x0407, "ddd, MMM", "So., Sep"},
      {0x0411, "ggyyyy'年'", "西暦2026年"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(Date(c.lcid, kAcp, kAfternoon, c.picture), c.expected);
  }
}

// Dropping a field also drops the separator before it: HH:mm:ss without seconds is 17:45, with no
// colon left over. The same holds for the space before a trailing PM, while the space after the
// leading Korean marker stays. Forcing 24 hours changes the hour but keeps the marker, hence
// 17:45:30 PM unless TIME_NOTIMEMARKER is given too.
TEST_F(DateTimeTest, TimePicturesAndFlags) {
  const struct {
    LCID lcid;
    DWORD flags;
    const char* picture;
    const char* expected;
  } kCases[] = {
      {0x0409, 0, "h hh hhh H HH m mm s ss t tt ttt", "5 05 05 17 17 45 45 30 30 P PM PM"},
      {0x0409, 0, "hh 'o''clock' tt", "05 o'clock PM"},
      {0x0409, 0, "dd MM yy gg", "dd MM yy gg"},  // date letters are text here
      {0x0409, plat::TIME_NOSECONDS, nullptr, "5:45 PM"},
      {0x0409, plat::TIME_NOMINUTESORSECONDS, nullptr, "5 PM"},
      {0x0409, plat::TIME_NOTIMEMARKER, nullptr, "5:45:30"},
      {0x0409, plat::TIME_FORCE24HOURFORMAT, nullptr, "17:45:30 PM"},
      {0x0409, plat::TIME_FORCE24HOURFORMAT | plat::TIME_NOTIMEMARKER, nullptr, "17:45:30"},
      {0x0409, plat::TIME_NOSECONDS, "HH:mm:ss", "17:45"},
      {0x0412, plat::TIME_NOTIMEMARKER, nullptr,
       " 5:45:30"},            // the marker leads: text after it stays
      {0x0412, 0, "t", "오"},  // one character, not one byte
      {0x0411, 0, "tt h", "午後 5"},
      {0x040C, 0, "tt", ""},  // no designator
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.picture != nullptr ? c.picture : c.expected);
    EXPECT_EQ(Time(c.lcid, kAcp | c.flags, kAfternoon, c.picture), c.expected);
  }
  // The two edges of the 12-hour clock: hour 0 is written as 12 with AM, and hour 12 stays 12 but
  // already takes PM.
  SYSTEMTIME midnight = At(2026, 1, 1, 0, 0, 0);
  SYSTEMTIME noon = At(2026, 1, 1, 12, 0, 0);
  EXPECT_EQ(Time(0x0409, kAcp, midnight), "12:00:00 AM");
  EXPECT_EQ(Time(0x0409, kAcp, noon), "12:00:00 PM");
}

TEST_F(DateTimeTest, RefusesFlagsThatDoNotGoTogether) {
  const std::string invalid_flags = "error " + std::to_string(plat::ERROR_INVALID_FLAGS);
  // The last three cases combine a picture with a flag that concerns the locale's own format, and
  // such a pair is refused. The flag alone is fine: LOCALE_NOUSEROVERRIDE without a picture is
  // taken further down.
  const struct {
    DWORD flags;
    const char* picture;
  } kDateCases[] = {
      {plat::DATE_SHORTDATE | plat::DATE_LONGDATE, nullptr},
      {plat::DATE_LONGDATE | plat::DATE_YEARMONTH, nullptr},
      {plat::DATE_LTRREADING | plat::DATE_RTLREADING, nullptr},
      {0x1000, nullptr},
      {plat::TIME_FORCE24HOURFORMAT << 8, nullptr},
      {plat::DATE_SHORTDATE, "d"},
      {plat::DATE_YEARMONTH, "d"},
      {plat::LOCALE_NOUSEROVERRIDE, "d"},
  };
  for (const auto& c : kDateCases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(Date(0x0409, c.flags, kMorning, c.picture), invalid_flags);
  }
  EXPECT_EQ(Time(0x0409, 0x10, kMorning), invalid_flags);
  EXPECT_EQ(Time(0x0409, plat::DATE_LTRREADING << 1, kMorning), invalid_flags);
  EXPECT_EQ(Time(0x0409, plat::LOCALE_NOUSEROVERRIDE, kMorning, "H"), invalid_flags);
  // The flags that are taken.
  EXPECT_EQ(Date(0x0409,
                 plat::LOCALE_NOUSEROVERRIDE | plat::DATE_USE_ALT_CALENDAR | plat::DATE_LTRREADING,
                 kMorning),
            "12/31/2026");
  EXPECT_EQ(Time(0x0409, plat::LOCALE_NOUSEROVERRIDE, kMorning), "5:03:09 AM");
}

TEST_F(DateTimeTest, RefusesDatesAndTimesOutOfRangeAndPutsTheDayOfTheWeekRight) {
  const std::string invalid = "error " + std::to_string(plat::ERROR_INVALID_PARAMETER);
  // The accepted years run from 1601 to 30827; the last two dates are the day before that range
  // and the day after it. The others break the month's limits or the month's length: April has 30
  // days, and 2025 is no leap year.
  for (const SYSTEMTIME& bad : {At(2026, 13, 1), At(2026, 0, 1), At(2026, 12, 0), At(2026, 4, 31),
                                At(2025, 2, 29), At(1600, 12, 31), At(30828, 1, 1)}) {
    SCOPED_TRACE(std::to_string(bad.wYear) + "-" + std::to_string(bad.wMonth) + "-" +
                 std::to_string(bad.wDay));
    EXPECT_EQ(Date(0x0409, 0, bad), invalid);
    EXPECT_EQ(Time(0x0409, 0, bad, "HH"), "00");  // the date is not the time's concern
  }
  EXPECT_EQ(Date(0x0409, 0, At(2028, 2, 29), "dddd"), "Tuesday");
  EXPECT_EQ(Date(0x0409, 0, At(1601, 1, 1), "yyyy dddd"), "1601 Monday");
  EXPECT_EQ(Date(0x0409, 0, At(30827, 12, 31), "yyyy"), "30827");
  // The caller's wDayOfWeek has no say, whether it is a valid but wrong day (6) or no day at all
  // (9): the name comes from the date, and neither value makes the call fail.
  SYSTEMTIME wrong_weekday = kMorning;
  wrong_weekday.wDayOfWeek = 6;
  EXPECT_EQ(Date(0x0409, 0, wrong_weekday, "dddd"), "Thursday");
  wrong_weekday.wDayOfWeek = 9;
  EXPECT_EQ(Date(0x0409, 0, wrong_weekday, "ddd"), "Thu");

  // Each value is one past its field's last valid one: hour 24, minute 60, second 60. The 1000
  // milliseconds below are the same edge, refused although the default time format does not print
  // them.
  for (const SYSTEMTIME& bad :
       {At(2026, 1, 1, 24, 0, 0), At(2026, 1, 1, 0, 60, 0), At(2026, 1, 1, 0, 0, 60)}) {
    EXPECT_EQ(Time(0x0409, 0, bad), invalid);
    EXPECT_EQ(Date(0x0409, 0, bad), "1/1/2026");  // nor the time the date's
  }
  SYSTEMTIME milliseconds = kMorning;
  milliseconds.wMilliseconds = 1000;
  EXPECT_EQ(Time(0x0409, 0, milliseconds), invalid);

  EXPECT_EQ(Date(0x1234, 0, kMorning), invalid);  // no such locale
  // The low 16 bits of an LCID name the language and the next four the sort order. This one sets a
  // bit above both, so it is refused even though its language is 0x0409; 0x00010411 differs from
  // Japanese in its sort order alone and is accepted.
  EXPECT_EQ(Time(0x00100409, 0, kMorning), invalid);
  EXPECT_EQ(Date(0x00010411, 0, kMorning), "2026/12/31");  // a sort order is no matter
}

TEST_F(DateTimeTest, BufferSizes) {
  char buffer[16];
  for (FormatCall call : {GetDateFormatA, GetTimeFormatA}) {
    const char* picture = call == GetDateFormatA ? "yyyy-MM-dd" : "HH:mm:ss";
    const std::string expected = call == GetDateFormatA ? "2026-12-31" : "05:03:09";
    // The size includes the NUL: 11 for the date and 9 for the time. Both are below 16, so
    // buffer[needed] is still inside the buffer and can show that nothing was written past the
    // end.
    const int needed = static_cast<int>(expected.size()) + 1;
    SCOPED_TRACE(picture);
    EXPECT_EQ(call(0x0409, 0, &kMorning, picture, nullptr, 0), needed);

    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(call(0x0409, 0, &kMorning, picture, buffer, needed), needed);
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(buffer[needed], '#');

    // One byte short: the text would fit but its NUL would not. The call must fail without writing
    // a cut-off text.
    std::memset(buffer, '#', sizeof buffer);
    plat::posix::SetError(0);
    EXPECT_EQ(call(0x0409, 0, &kMorning, picture, buffer, needed - 1), 0);
    EXPECT_EQ(plat::posix::LastError(), static_cast<DWORD>(plat::ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(buffer[0], '#');  // left as it was

    // Size -1 comes with a real buffer, and size 5 with a null one. A null buffer is accepted with
    // size 0, as a query for the length, but not with room claimed.
    for (int size : {-1, 5}) {
      plat::posix::SetError(0);
      EXPECT_EQ(call(0x0409, 0, &kMorning, picture, size < 0 ? buffer : nullptr, size), 0);
      EXPECT_EQ(plat::posix::LastError(), static_cast<DWORD>(plat::ERROR_INVALID_PARAMETER));
    }
  }
}

TEST_F(DateTimeTest, TextIsInTheSystemCodePageOrTheLocales) {
  // The expected text below is split into pieces because a hex escape takes in all hex digits that
  // follow it: "\x4e12" would be read as one escape, not as a byte and the digits 12.
  WriteSystemIni(root_, "[System]\nCodePage=932\n");
  // With LOCALE_USE_CP_ACP: the system code page, both for the result and for the picture.
  EXPECT_EQ(Date(0x0411, kAcp | plat::DATE_LONGDATE, kMorning),
            "2026\x94\x4e"
            "12\x8c\x8e"
            "31\x93\xfa");
  EXPECT_EQ(Date(0x0409, kAcp, kMorning, "yyyy\x94\x4e"), "2026\x94\x4e");
  // Names the code page lacks become '?', one per character.
  EXPECT_EQ(Date(0x0407, kAcp, kMorning, "MMM"), "Dez");
  // The ä is two bytes in UTF-8 but one character, so it becomes a single question mark.
  EXPECT_EQ(Date(0x0407, kAcp, At(2026, 3, 1), "MMMM"), "M?rz");
  // Without it: the locale's own code page.
  EXPECT_EQ(Date(0x0407, 0, At(2026, 3, 1), "MMMM"), "M\xe4rz");
  EXPECT_EQ(Date(0x0419, 0, kMorning, "d MMMM"), "31 \xe4\xe5\xea\xe0\xe1\xf0\xff");
  EXPECT_EQ(Time(0x0411, 0, kAfternoon, "tt"), "\x8c\xdf\x8c\xe3");
  // A system code page iconv does not know still passes ASCII through.
  WriteSystemIni(root_, "[System]\nCodePage=99999\n");
  // Seven letters give seven marks, while the digits and the space come through.
  EXPECT_EQ(Date(0x0419, kAcp, kMorning, "d MMMM"), "31 ???????");
}

TEST_F(DateTimeTest, SystemLocaleComesFromSystemIniThenTheEnvironment) {
  EXPECT_EQ(Date(kSystem, kAcp, kMorning), "12/31/2026");  // nothing names one: en-US
  // The ini's Locale is tried first, then LC_ALL, LC_TIME and LANG. An empty variable counts as
  // unset, but the first one with a value decides even if it names no usable locale: "C.UTF-8" in
  // LC_ALL gives en-US although LC_TIME says German. Case, outer spaces, the underscore, and a
  // code set or modifier after the name make no difference.
  const struct {
    const char* ini_locale;  // nullptr: no Locale key
    const char* lc_all;
    const char* lc_time;
    const char* lang;
    const char* expected;
  } kCases[] = {
      {"de-DE", "ja_JP.UTF-8", nullptr, nullptr, "31.12.2026"},
      {" en_gb ", nullptr, nullptr, nullptr, "31/12/2026"},
      {"ja", nullptr, nullptr, nullptr, "2026/12/31"},
      {"xx-YY", "de_DE.UTF-8", nullptr, nullptr, "31.12.2026"},  // unknown: the environment
      {nullptr, "ja_JP.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8", "2026/12/31"},
      {nullptr, "", "de_DE.UTF-8@euro", "en_GB.UTF-8", "31.12.2026"},
      {nullptr, nullptr, nullptr, "en_GB", "31/12/2026"},
      {nullptr, nullptr, nullptr, "nl_NL.ISO-8859-1", "31-12-2026"},
      {nullptr, "C.UTF-8", "de_DE.UTF-8", nullptr, "12/31/2026"},  // LC_ALL wins, and C is none
      {nullptr, "POSIX", nullptr, nullptr, "12/31/2026"},
      {nullptr, "sv_SE.UTF-8", nullptr, nullptr, "12/31/2026"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.ini_locale ? c.ini_locale : "-") + " " +
                 (c.lc_all ? c.lc_all : "-") + " " + (c.lc_time ? c.lc_time : "-") + " " +
                 (c.lang ? c.lang : "-"));
    // Keeps an unset variable (nullopt) apart from one set to the empty string, since the table
    // tests both.
    const auto value = [](const char* v) {
      return v ? std::optional<std::string>(v) : std::nullopt;
    };
    WriteSystemIni(
        root_,
        std::string("[System]\nCodePage=65001\n") +
            (c.ini_locale ? std::string("Locale=") + c.ini_locale + "\n" : ""),
        {{"LC_ALL", value(c.lc_all)}, {"LC_TIME", value(c.lc_time)}, {"LANG", value(c.lang)}});
    EXPECT_EQ(Date(kSystem, kAcp, kMorning), c.expected);
    EXPECT_EQ(Date(plat::LOCALE_USER_DEFAULT, kAcp, kMorning), c.expected);
  }
}

TEST_F(DateTimeTest, NoDateOrTimeMeansNow) {
  // Only the environment changes here; system.ini stays as the fixture wrote it.
  root_.Reload({{plat::posix::kTestLocalTimeVariable, "2027-02-28 23:59:58.250"}});
  SYSTEMTIME now{};
  plat::posix::GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2027);
  EXPECT_EQ(now.wMonth, 2);
  EXPECT_EQ(now.wDay, 28);
  EXPECT_EQ(now.wDayOfWeek, 0);  // a Sunday
  EXPECT_EQ(now.wHour, 23);
  EXPECT_EQ(now.wMinute, 59);
  EXPECT_EQ(now.wSecond, 58);
  EXPECT_EQ(now.wMilliseconds, 250);
  EXPECT_EQ(Format(GetDateFormatA, 0x0409, 0, nullptr), "2/28/2027");
  EXPECT_EQ(Format(GetTimeFormatA, 0x0409, 0, nullptr), "11:59:58 PM");
}

TEST_F(DateTimeTest, TheClockIsTheHostsLocalTime) {
  // Unset, a month 13 and a word that is no time: with each of them the clock must fall back to
  // the host's time.
  for (const std::optional<std::string>& ignored :
       {std::optional<std::string>(), std::optional<std::string>("2026-13-01 00:00:00"),
        std::optional<std::string>("soon")}) {
    root_.Reload({{plat::posix::kTestLocalTimeVariable, ignored}});
    const std::time_t before = std::time(nullptr);
    SYSTEMTIME now{};
    plat::posix::GetLocalTime(&now);
    const std::time_t after = std::time(nullptr);
    bool matches = false;
    // The second may turn over between the two readings of the host's clock, so each second from
    // before to after is tried. If they are 100 and 101, a match with either will do.
    for (std::time_t t = before; t <= after && !matches; ++t) {
      std::tm local{};
      ::localtime_r(&t, &local);
      matches = now.wYear == local.tm_year + 1900 && now.wMonth == local.tm_mon + 1 &&
                now.wDay == local.tm_mday && now.wDayOfWeek == local.tm_wday &&
                now.wHour == local.tm_hour && now.wMinute == local.tm_min &&
                now.wSecond == local.tm_sec;
    }
    EXPECT_TRUE(matches);
    // The field is unsigned, so the upper bound is all that needs checking.
    EXPECT_LE(now.wMilliseconds, 999);
  }
}

TEST(LocalClockTest, ParsesTheFixedTime) {
  // The form is strict: one space between date and time, seconds present, a fraction of exactly
  // three digits or none, and nothing after it. "+026" has the right width but is no four-digit
  // year, so a number parser that takes signs would wrongly let it in.
  const struct {
    const char* text;
    bool valid;
  } kCases[] = {
      {"2026-12-31 05:03:09", true},   {"2026-12-31 05:03:09.007", true},
      {"2028-02-29 00:00:00", true},   {"2027-02-29 00:00:00", false},
      {"2026-12-31 24:00:00", false},  {"2026-12-31T05:03:09", false},
      {"2026-12-31 05:03", false},     {"2026-12-31 05:03:09.5", false},
      {"2026-12-31 05:03:09 ", false}, {"1600-12-31 00:00:00", false},
      {"+026-12-31 05:03:09", false},  {"", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(plat::posix::ParseLocalTime(c.text).has_value(), c.valid);
  }
  const std::optional<SYSTEMTIME> t = plat::posix::ParseLocalTime("2026-12-31 05:03:09.007");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->wMilliseconds, 7);
  // The text holds no weekday; the parser fills it in from the date, counting from Sunday as 0, so
  // Thursday is 4.
  EXPECT_EQ(t->wDayOfWeek, 4);
}

TEST(CalendarTest, DaysOfTheWeekAndLeapYears) {
  EXPECT_EQ(plat::posix::DayOfWeek(1601, 1, 1), 1);
  EXPECT_EQ(plat::posix::DayOfWeek(2000, 2, 29), 2);
  EXPECT_EQ(plat::posix::DayOfWeek(2026, 12, 31), 4);
  EXPECT_EQ(plat::posix::DayOfWeek(9999, 12, 31), 5);
  // A century year is a leap year only when 400 divides it: 1900 has 28 days in February, 2000 has
  // 29. A month outside the year has 0 days.
  EXPECT_EQ(plat::posix::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(plat::posix::DaysInMonth(2000, 2), 29);
  EXPECT_EQ(plat::posix::DaysInMonth(2026, 13), 0);
}

}  // namespace
