#include "platform/posix/kernel32/date_picture.h"

#include <string>
#include <vector>

#include "platform/posix/kernel32/picture_items.h"

namespace plat::posix {
namespace {

std::string Number(int value, int digits) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < digits) {
    text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  }
  return text;
}

bool ShowsDayNumber(const std::vector<PictureItem>& items) {
  for (const PictureItem& item : items) {
    if (item.letter == 'd' && item.count <= 2) return true;
  }
  return false;
}

std::string Day(const LocaleFormats& locale, const SYSTEMTIME& date, int count) {
  if (count <= 2) return Number(date.wDay, count);
  return count == 3 ? locale.abbreviated_days[date.wDayOfWeek] : locale.days[date.wDayOfWeek];
}

std::string Month(const LocaleFormats& locale, const SYSTEMTIME& date, int count, bool genitive) {
  const std::size_t index = date.wMonth - 1u;  // a valid date's month: 1 to 12
  if (count <= 2) return Number(date.wMonth, count);
  if (count == 3) return locale.abbreviated_months[index];
  const char* name = genitive ? locale.genitive_months[index] : nullptr;
  return name != nullptr ? name : locale.months[index];
}

std::string Year(const SYSTEMTIME& date, int count) {
  if (count <= 2) return Number(date.wYear % 100, count);
  return Number(date.wYear, 1);
}

}  // namespace

std::string FormatDatePicture(const LocaleFormats& locale, const SYSTEMTIME& date,
                              std::string_view picture) {
  const std::vector<PictureItem> items = SplitPicture(picture, "dMyg");
  const bool genitive = ShowsDayNumber(items);
  std::string out;
  for (const PictureItem& item : items) {
    switch (item.letter) {
      case 'd':
        out += Day(locale, date, item.count);
        break;
      case 'M':
        out += Month(locale, date, item.count, genitive);
        break;
      case 'y':
        out += Year(date, item.count);
        break;
      case 'g':
        out += locale.era;
        break;
      default:
        out += item.text;
        break;
    }
  }
  return out;
}

}  // namespace plat::posix
