#include "platform/posix/gdi32/ink_bits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/posix/faxdrv/first_pixel.h"
#include "platform/posix/gdi32/surface_pixels.h"

namespace plat::posix {
namespace {

struct Box {
  std::int64_t left, top, right, bottom;
};

// The boxes of `path` when it is made of axis-aligned rectangles with whole-pixel corners, all
// turning the same way (so that the nonzero rule fills their union); none otherwise.
std::optional<std::vector<Box>> PixelBoxes(const cairo_path_t& path) {
  std::vector<Box> boxes;
  std::vector<cairo_path_data_t> points;
  int turn = 0;
  auto close = [&]() -> bool {
    if (points.empty()) return true;
    if (points.size() == 1) {  // a move alone fills nothing
      points.clear();
      return true;
    }
    if (points.size() != 4) return false;
    for (const cairo_path_data_t& p : points) {
      if (p.point.x != std::floor(p.point.x) || p.point.y != std::floor(p.point.y) ||
          std::fabs(p.point.x) > 1e9 || std::fabs(p.point.y) > 1e9) {
        return false;
      }
    }
    const double x0 = points[0].point.x, y0 = points[0].point.y;
    const double x1 = points[1].point.x, y1 = points[1].point.y;
    const double x2 = points[2].point.x, y2 = points[2].point.y;
    const double x3 = points[3].point.x, y3 = points[3].point.y;
    const bool across_first = y1 == y0 && x2 == x1 && y3 == y2 && x3 == x0;
    const bool down_first = x1 == x0 && y2 == y1 && x3 == x2 && y3 == y0;
    if (!across_first && !down_first) return false;
    points.clear();
    if (x0 == x2 || y0 == y2) return true;  // no area: nothing filled
    // The sign of the area says which way the rectangle turns.
    const double area = across_first ? (x1 - x0) * (y2 - y1) : -(x2 - x1) * (y1 - y0);
    const int this_turn = area > 0 ? 1 : -1;
    if (turn != 0 && this_turn != turn) return false;
    turn = this_turn;
    boxes.push_back(Box{
        static_cast<std::int64_t>(std::min(x0, x2)), static_cast<std::int64_t>(std::min(y0, y2)),
        static_cast<std::int64_t>(std::max(x0, x2)), static_cast<std::int64_t>(std::max(y0, y2))});
    return true;
  };
  for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
    const cairo_path_data_t& data = path.data[i];
    switch (data.header.type) {
      case CAIRO_PATH_MOVE_TO:
        if (!close()) return std::nullopt;
        points.push_back(path.data[i + 1]);
        break;
      case CAIRO_PATH_LINE_TO:
        if (points.empty()) return std::nullopt;
        points.push_back(path.data[i + 1]);
        break;
      case CAIRO_PATH_CLOSE_PATH:
        if (!close()) return std::nullopt;
        break;
      default:  // a curve
        return std::nullopt;
    }
  }
  if (!close()) return std::nullopt;
  return boxes;
}

// Sets (ink) or clears (paper) the pixels of `box` within the page's part `page`.
void PutInkBox(const InkBits& page, const Box& box) {
  const std::int64_t left = std::max<std::int64_t>(box.left, page.left);
  const std::int64_t right = std::min<std::int64_t>(box.right, page.right);
  const std::int64_t top = std::max<std::int64_t>(box.top, page.top);
  const std::int64_t bottom = std::min<std::int64_t>(box.bottom, page.bottom);
  if (left >= right || top >= bottom) return;
  // Page bytes in cairo's A1 order (kA1FirstPixel).
  const auto first_byte = static_cast<std::size_t>(left / 8);
  const auto last_byte = static_cast<std::size_t>((right - 1) / 8);
  // The pixels of page byte `byte` within [left, right).
  const auto mask_of = [&](std::size_t byte) {
    const std::int64_t from = std::max<std::int64_t>(left - static_cast<std::int64_t>(byte) * 8, 0);
    const std::int64_t to = std::min<std::int64_t>(right - static_cast<std::int64_t>(byte) * 8, 8);
    const auto bits =
        static_cast<unsigned char>(((1u << (to - from)) - 1u) << from);  // pixel n in bit n
    return kA1FirstPixel == FirstPixel::kLowBit ? bits : ReverseBits(bits);
  };
  const unsigned char first_mask = mask_of(first_byte);  // both ends when it is the last byte too
  const unsigned char last_mask = mask_of(last_byte);
  for (std::int64_t y = top; y < bottom; ++y) {
    unsigned char* row =
        page.data + static_cast<std::size_t>(y) * static_cast<std::size_t>(page.stride);
    for (std::size_t byte = first_byte; byte <= last_byte; ++byte) {
      const unsigned char mask = byte == first_byte  ? first_mask
                                 : byte == last_byte ? last_mask
                                                     : static_cast<unsigned char>(0xFF);
      unsigned char& at = row[byte];
      at =
          page.ink ? static_cast<unsigned char>(at | mask) : static_cast<unsigned char>(at & ~mask);
    }
  }
}

// Whether `cr` lays black ink (true) or white paper (false) as UseColor sets them up on an ink
// surface; none for any other source.
std::optional<bool> InkOfSource(cairo_t* cr) {
  if (cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE ||
      cairo_get_fill_rule(cr) != CAIRO_FILL_RULE_WINDING) {
    return std::nullopt;
  }
  double red = 0, green = 0, blue = 0, alpha = 0;
  if (cairo_pattern_get_rgba(cairo_get_source(cr), &red, &green, &blue, &alpha) !=
      CAIRO_STATUS_SUCCESS) {
    return std::nullopt;
  }
  const cairo_operator_t op = cairo_get_operator(cr);
  if (op == CAIRO_OPERATOR_OVER && alpha == 1.0) return true;
  if (op == CAIRO_OPERATOR_SOURCE && alpha == 0.0) return false;
  return std::nullopt;
}

}  // namespace

std::optional<InkBits> InkBitsOf(cairo_t* cr) {
  cairo_surface_t* target = cairo_get_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_A1) {
    return std::nullopt;
  }
  const DeviceMapping mapping = DeviceMappingOf(target);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  if (mapping.scale_x != 1 || mapping.scale_y != 1 || mapping.offset_x != 0 ||
      mapping.offset_y != 0 || matrix.xx != 1 || matrix.yx != 0 || matrix.xy != 0 ||
      matrix.yy != 1 || matrix.x0 != 0 || matrix.y0 != 0) {
    return std::nullopt;
  }
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  std::optional<InkBits> bits;
  if (clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles <= 1) {
    InkBits page;
    if (clip->num_rectangles == 1) {
      const cairo_rectangle_t& r = clip->rectangles[0];
      const bool whole = r.x == std::floor(r.x) && r.y == std::floor(r.y) &&
                         r.width == std::floor(r.width) && r.height == std::floor(r.height);
      if (whole) {
        const int width = cairo_image_surface_get_width(target);
        const int height = cairo_image_surface_get_height(target);
        page.left = static_cast<int>(std::clamp(r.x, 0.0, static_cast<double>(width)));
        page.top = static_cast<int>(std::clamp(r.y, 0.0, static_cast<double>(height)));
        page.right = static_cast<int>(std::clamp(r.x + r.width, 0.0, static_cast<double>(width)));
        page.bottom =
            static_cast<int>(std::clamp(r.y + r.height, 0.0, static_cast<double>(height)));
        bits = page;
      }
    } else {
      bits = page;  // all clipped away: nothing to change
    }
  }
  cairo_rectangle_list_destroy(clip);
  if (!bits) return std::nullopt;
  cairo_surface_flush(target);
  bits->data = cairo_image_surface_get_data(target);
  bits->stride = cairo_image_surface_get_stride(target);
  if (bits->data == nullptr) return std::nullopt;
  return bits;
}

bool FillCurrentPath(cairo_t* cr) {
  if (const std::optional<bool> ink = InkOfSource(cr)) {
    if (std::optional<InkBits> page = InkBitsOf(cr)) {
      cairo_path_t* path = cairo_copy_path(cr);
      std::optional<std::vector<Box>> boxes;
      if (path->status == CAIRO_STATUS_SUCCESS) boxes = PixelBoxes(*path);
      cairo_path_destroy(path);
      if (boxes) {
        page->ink = *ink;
        for (const Box& box : *boxes) PutInkBox(*page, box);
        cairo_surface_mark_dirty(cairo_get_target(cr));
        cairo_new_path(cr);
        return true;
      }
    }
  }
  cairo_fill(cr);
  return false;
}

}  // namespace plat::posix
