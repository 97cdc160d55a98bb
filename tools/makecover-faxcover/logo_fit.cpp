#include "tools/makecover-faxcover/logo_fit.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

namespace mc::tools {
namespace {

constexpr int kTaRight = 2;
constexpr int kTaCenter = 6;
constexpr int kTaBottom = 8;
constexpr int kTaBaseline = 24;

int Int(const nlohmann::json& op, const char* key) {
  const auto it = op.find(key);
  return it != op.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Where the core's PlaceLogo puts a side of `size` at `percent` of the free `room`.
std::int32_t Placed(std::int32_t room, std::int32_t size, int percent) {
  return static_cast<std::int32_t>(static_cast<double>(room - size) * percent / 100.0);
}

// The percentage that puts a side of `size` within [low, high) of a page side `room`, nearest
// `prefer_high`'s end; none when no whole percentage does.
std::optional<std::int16_t> Percentage(std::int32_t room, std::int32_t size, std::int32_t low,
                                       std::int32_t high, bool prefer_high) {
  for (int i = 0; i <= 100; ++i) {
    const int percent = prefer_high ? 100 - i : i;
    const std::int32_t at = Placed(room, size, percent);
    if (at >= low && at + size <= high) return static_cast<std::int16_t>(percent);
  }
  return std::nullopt;
}

}  // namespace

std::vector<PixelBox> DrawnBoxes(std::string_view records) {
  std::vector<PixelBox> boxes;
  while (!records.empty()) {
    const std::size_t end = records.find('\n');
    const std::string_view line = records.substr(0, end);
    records = end == std::string_view::npos ? std::string_view() : records.substr(end + 1);
    const nlohmann::json op = nlohmann::json::parse(line, nullptr, false);
    if (!op.is_object()) continue;
    const std::string name = op.value("op", "");
    if (name == "TextOut") {
      const int align = Int(op, "align");
      const int cx = Int(op, "cx");
      const int cy = Int(op, "cy");
      int x = Int(op, "x");
      int y = Int(op, "y");
      if ((align & kTaCenter) == kTaCenter) {
        x -= cx / 2;
      } else if ((align & kTaRight) != 0) {
        x -= cx;
      }
      if ((align & kTaBaseline) == kTaBaseline) {
        y -= cy;  // the whole height above the baseline: a box that surely holds the text
      } else if ((align & kTaBottom) != 0) {
        y -= cy;
      }
      boxes.push_back({x, y, x + cx, y + cy});
    } else if (name == "Line") {
      const int half = Int(op, "penWidth") / 2 + 1;
      const int x1 = Int(op, "x1"), y1 = Int(op, "y1"), x2 = Int(op, "x2"), y2 = Int(op, "y2");
      boxes.push_back({std::min(x1, x2) - half, std::min(y1, y2) - half, std::max(x1, x2) + half,
                       std::max(y1, y2) + half});
    } else if (name == "Rectangle") {
      const int half = Int(op, "penWidth") / 2 + 1;
      const int l = Int(op, "left"), t = Int(op, "top"), r = Int(op, "right"),
                b = Int(op, "bottom");
      if (op.contains("brushColor") && !op["brushColor"].is_null()) {
        boxes.push_back({l - half, t - half, r + half, b + half});
      } else {
        boxes.push_back({l - half, t - half, r + half, t + half});
        boxes.push_back({l - half, b - half, r + half, b + half});
        boxes.push_back({l - half, t - half, l + half, b + half});
        boxes.push_back({r - half, t - half, r + half, b + half});
      }
    }
  }
  return boxes;
}

std::optional<LogoFit> FitLogo(std::int32_t width, std::int32_t height, std::int32_t page_width,
                               std::int32_t page_height, std::int32_t pen_unit,
                               const std::vector<PixelBox>& boxes) {
  if (width <= 0 || height <= 0 || pen_unit <= 0) return std::nullopt;
  const std::int32_t gap = 8 * pen_unit;
  // The paper's margin: a twentieth of its width (about 10 mm on A4) all round.
  const std::int32_t margin = std::max(gap, page_width / 20);
  const PixelBox page{margin, margin, page_width - margin, page_height - margin};
  std::vector<PixelBox> kept;  // the boxes grown by the gap, within the page
  std::set<std::int32_t> tops = {page.top};
  std::set<std::int32_t> bottoms = {page.bottom};
  for (const PixelBox& b : boxes) {
    const PixelBox grown{b.left - gap, b.top - gap, b.right + gap, b.bottom + gap};
    if (grown.right <= page.left || grown.left >= page.right || grown.bottom <= page.top ||
        grown.top >= page.bottom) {
      continue;
    }
    kept.push_back(grown);
    if (grown.bottom > page.top && grown.bottom < page.bottom) tops.insert(grown.bottom);
    if (grown.top > page.top && grown.top < page.bottom) bottoms.insert(grown.top);
  }
  std::optional<LogoFit> best;
  double best_scale = 0;
  for (const std::int32_t top : tops) {
    for (const std::int32_t bottom : bottoms) {
      if (bottom <= top) continue;
      // The free spans across between top and bottom: the page less every box that meets them.
      std::vector<std::pair<std::int32_t, std::int32_t>> blocked;
      for (const PixelBox& b : kept) {
        if (b.bottom > top && b.top < bottom) blocked.emplace_back(b.left, b.right);
      }
      std::sort(blocked.begin(), blocked.end());
      std::int32_t from = page.left;
      std::vector<std::pair<std::int32_t, std::int32_t>> spans;
      for (const auto& [left, right] : blocked) {
        if (left > from) spans.emplace_back(from, std::min(left, page.right));
        from = std::max(from, right);
      }
      if (from < page.right) spans.emplace_back(from, page.right);
      for (const auto& [left, right] : spans) {
        // The largest copy of the logo in the area, at most one pen unit a pixel.
        const double scale =
            std::min({static_cast<double>(right - left) / (width * pen_unit),
                      static_cast<double>(bottom - top) / (height * pen_unit), 1.0});
        const bool better =
            !best || scale > best_scale + 1e-9 ||
            (scale > best_scale - 1e-9 &&
             (top < best->drawn.top || (top == best->drawn.top && right > best->drawn.right)));
        if (!better) continue;
        // A slightly smaller copy where whole percentages cannot place this one in the area.
        std::optional<LogoFit> fit;
        for (int step = 0; step < 20 && !fit; ++step) {
          const double shrunk = scale * (1.0 - 0.01 * step);
          const auto bw = static_cast<std::int32_t>(width * shrunk);
          const auto bh = static_cast<std::int32_t>(height * shrunk);
          if (bw < 8 || bh < 8) break;
          const std::int32_t w = bw * pen_unit;
          const std::int32_t h = bh * pen_unit;
          const auto pos_x = Percentage(page_width, w, left, right, true);
          const auto pos_y = Percentage(page_height, h, top, bottom, false);
          if (!pos_x || !pos_y) continue;
          const std::int32_t x = Placed(page_width, w, *pos_x);
          const std::int32_t y = Placed(page_height, h, *pos_y);
          fit = LogoFit{bw, bh, *pos_x, *pos_y, {x, y, x + w, y + h}};
        }
        if (!fit) continue;
        best = fit;
        best_scale = scale;
      }
    }
  }
  return best;
}

}  // namespace mc::tools
