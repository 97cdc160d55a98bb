#include "platform/posix/kernel32/picture_items.h"

namespace plat::posix {
namespace {

void AppendLiteral(std::vector<PictureItem>& items, std::string_view text) {
  if (text.empty()) return;
  if (items.empty() || items.back().letter != 0) items.push_back({0, 0, {}});
  items.back().text += text;
}

// The quoted text that starts after the opening quote at `*at`; `*at` moves past its close.
std::string QuotedText(std::string_view picture, std::size_t* at) {
  std::string text;
  std::size_t i = *at + 1;
  while (i < picture.size()) {
    if (picture[i] != '\'') {
      text += picture[i++];
    } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
      text += '\'';
      i += 2;
    } else {
      ++i;
      break;
    }
  }
  *at = i;
  return text;
}

}  // namespace

std::vector<PictureItem> SplitPicture(std::string_view picture, std::string_view field_letters) {
  std::vector<PictureItem> items;
  std::size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '\'') {
      AppendLiteral(items, QuotedText(picture, &i));
    } else if (field_letters.find(c) != std::string_view::npos) {
      std::size_t end = i;
      while (end < picture.size() && picture[end] == c) ++end;
      items.push_back({c, static_cast<int>(end - i), {}});
      i = end;
    } else {
      AppendLiteral(items, picture.substr(i, 1));
      ++i;
    }
  }
  return items;
}

}  // namespace plat::posix
