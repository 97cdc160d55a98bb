// A date or time format picture cut into its items: runs of one field letter ("dddd", "HH") and
// literal text. Text in single quotes is literal, and two single quotes inside it stand for one;
// a quote left open runs to the end of the picture. Every character that is not one of the
// field letters is literal.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_PICTURE_ITEMS_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_PICTURE_ITEMS_H_

#include <string>
#include <string_view>
#include <vector>

namespace plat::posix {

struct PictureItem {
  char letter;       // the field letter, or 0 for literal text
  int count;         // how many times the letter stands in a row
  std::string text;  // the literal text
};

std::vector<PictureItem> SplitPicture(std::string_view picture, std::string_view field_letters);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_PICTURE_ITEMS_H_
