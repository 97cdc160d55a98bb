#include "tools/makecover-faxcover/value_place.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/makecover-faxcover/logo_fit.h"

namespace mc::tools {
namespace {

std::size_t Characters(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

}  // namespace

std::optional<std::size_t> CharactersInPlace(std::string_view records, std::string_view value,
                                             std::int32_t page_width) {
  if (value.empty()) return std::nullopt;
  const std::vector<PixelBox> boxes = DrawnBoxes(records);
  std::string_view rest = records;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const nlohmann::json op = nlohmann::json::parse(line, nullptr, false);
    if (!op.is_object() || op.value("op", "") != "TextOut") continue;
    const std::string text = op.value("text", "");
    // The value's text: the end of the drawn text, all of the value or (where the renderer bounds
    // the text it draws) a start of it.
    std::size_t at = std::string::npos;
    for (std::size_t from = text.find(value.substr(0, 1)); from != std::string::npos;
         from = text.find(value.substr(0, 1), from + 1)) {
      if (value.starts_with(std::string_view(text).substr(from))) {
        at = from;
        break;
      }
    }
    if (at == std::string::npos || (text.size() - at < value.size() && text.size() - at < 16)) {
      continue;
    }
    const int align = op.value("align", 0);
    const int cx = op.value("cx", 0);
    const int cy = op.value("cy", 0);
    int left = op.value("x", 0);
    if ((align & 6) == 6) {
      left -= cx / 2;
    } else if ((align & 2) != 0) {
      left -= cx;
    }
    const int top = op.value("y", 0);
    // The room: up to the first upright box (a rule, a frame's side) to the right that crosses
    // the line, else the page's margin.
    std::int32_t limit = page_width - page_width / 20;
    for (const PixelBox& b : boxes) {
      const bool upright = b.bottom - b.top > b.right - b.left;
      if (upright && b.left > left && b.top < top + cy && b.bottom > top) {
        limit = std::min(limit, b.left);
      }
    }
    if (left + cx <= limit) return std::nullopt;
    const std::size_t all = Characters(text);
    const std::size_t own = Characters(std::string_view(text).substr(at));
    if (all == 0 || cx <= 0) return std::nullopt;
    // The label's width, and the value's characters at their mean width, less one for "…".
    const double per_character = static_cast<double>(cx) / static_cast<double>(all);
    const double room =
        static_cast<double>(limit - left) - per_character * static_cast<double>(all - own);
    const double fit = room / per_character - 1.0;
    return fit <= 0 ? 0 : std::min(own - 1, static_cast<std::size_t>(fit));
  }
  return std::nullopt;
}

}  // namespace mc::tools
