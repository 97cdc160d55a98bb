#include "platform/posix/kernel32/time_picture.h"

#include <string>
#include <vector>

#include "platform/posix/kernel32/picture_items.h"

namespace plat::posix {
namespace {

bool Dropped(char letter, DWORD flags) {
  switch (letter) {
    case 'm':
      return (flags & TIME_NOMINUTESORSECONDS) != 0;
    case 's':
      return (flags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS)) != 0;
    case 't':
      return (flags & TIME_NOTIMEMARKER) != 0;
    default:
      return false;
  }
}

bool HasField(const std::vector<PictureItem>& items) {
  for (const PictureItem& item : items) {
    if (item.letter != 0) return true;
  }
  return false;
}

// The items left once the flags have dropped fields, with the literal text that goes with each.
std::vector<PictureItem> KeptItems(std::vector<PictureItem> items, DWORD flags) {
  std::vector<PictureItem> kept;
  for (PictureItem& item : items) {
    if (item.letter == 0 || !Dropped(item.letter, flags)) {
      if (item.letter == 'h' && (flags & TIME_FORCE24HOURFORMAT) != 0) item.letter = 'H';
      kept.push_back(std::move(item));
    } else if (HasField(kept)) {
      while (kept.back().letter == 0) kept.pop_back();
    }
  }
  return kept;
}

std::string Number(int value, int count) {
  std::string text = std::to_string(value);
  if (count >= 2 && text.size() < 2) text.insert(0, 1, '0');
  return text;
}

// The first character of UTF-8 `text`.
std::string FirstCharacter(std::string_view text) {
  if (text.empty()) return {};
  std::size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return std::string(text.substr(0, length));
}

std::string Field(const LocaleFormats& locale, const SYSTEMTIME& time, const PictureItem& item) {
  switch (item.letter) {
    case 'h':
      return Number(time.wHour % 12 == 0 ? 12 : time.wHour % 12, item.count);
    case 'H':
      return Number(time.wHour, item.count);
    case 'm':
      return Number(time.wMinute, item.count);
    case 's':
      return Number(time.wSecond, item.count);
    default: {
      const char* marker = time.wHour < 12 ? locale.am : locale.pm;
      return item.count == 1 ? FirstCharacter(marker) : std::string(marker);
    }
  }
}

}  // namespace

std::string FormatTimePicture(const LocaleFormats& locale, const SYSTEMTIME& time,
                              std::string_view picture, DWORD flags) {
  std::string out;
  for (const PictureItem& item : KeptItems(SplitPicture(picture, "hHmst"), flags)) {
    out += item.letter == 0 ? item.text : Field(locale, time, item);
  }
  return out;
}

}  // namespace plat::posix
