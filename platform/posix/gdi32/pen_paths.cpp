#include "platform/posix/gdi32/pen_paths.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <span>
#include <utility>
#include <vector>

#include "platform/posix/gdi32/surface_pixels.h"

namespace plat::posix {
namespace {

// Steps and offsets of lines between 32-bit points reach 2^33; their products need more than
// 64 bits.
using Wide = __int128;

std::int64_t FloorDiv(Wide a, Wide b) {  // b > 0
  Wide q = a / b;
  return static_cast<std::int64_t>((a % b != 0 && a < 0) ? q - 1 : q);
}

// Where a pen of `pen_width` puts its centre for the pixel coordinate `v` (a POINT's 32-bit
// coordinate: exact as a double).
double PenCentre(std::int64_t v, int pen_width) {
  return static_cast<double>(v) + (pen_width % 2 == 1 ? 0.5 : 0.0);
}

// Cuts the segment to the box [low, high] in both axes (Liang-Barsky); false when nothing
// remains.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double low_x, double low_y,
                 double high_x, double high_y) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - low_x, high_x - x1, y1 - low_y, high_y - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const double start_x = x1 + t0 * dx;
  const double start_y = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = start_x;
  y1 = start_y;
  return true;
}

// The steps i in [0, steps) whose coordinate start + i * sign lies in [0, extent).
void StepsInside(std::int64_t start, int sign, std::int64_t extent, std::int64_t steps,
                 std::int64_t& first, std::int64_t& last) {
  if (sign > 0) {
    first = std::max<std::int64_t>(0, -start);
    last = std::min<std::int64_t>(steps, extent - start);
  } else {
    first = std::max<std::int64_t>(0, start - extent + 1);
    last = std::min<std::int64_t>(steps, start + 1);
  }
}

// The drawn pixels that land on the `pixels` pixels of a surface's axis under `scale` and
// `offset`: those from 0 up to the first one past its end.
int DrawnSpan(int pixels, double scale, double offset) {
  if (scale <= 0) return pixels;
  return static_cast<int>(std::max(0.0, std::ceil((pixels - offset) / scale)));
}

// Whether an allocation of this process can fail: under an address-space or data-size limit
// (RLIMIT_AS, RLIMIT_DATA), or when the system commits no more memory than it has
// (vm.overcommit_memory 2). Otherwise Linux grants every small allocation, and memory runs out,
// if ever, by the OOM killer. Asked once.
bool AllocationsCanFail() {
  static const bool can_fail = [] {
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
      rlimit limit{};
      if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY) return true;
    }
    std::ifstream overcommit("/proc/sys/vm/overcommit_memory");
    int mode = 0;
    return !(overcommit >> mode) || mode == 2;
  }();
  return can_fail;
}

// A box of device pixels that a stroke may cover.
struct Strip {
  double left, top, right, bottom;
};

// Strokes the current path, whose ink lies within `strips`. Without antialiasing cairo
// rasterizes a stroke with its one-bit scan converter, which takes its row table and its span
// table from the heap when the stroke's box is more than 64 pixels tall or wide, and whose error
// path, when one of those allocations fails, frees pointers it has not set yet (cairo 1.16): under
// a tight memory limit the process would end there. Such a stroke is drawn tile by tile instead,
// each tile at most 63 by 63 pixels and clipped to whole pixels, over the tiles its strips touch:
// every pixel is sampled alone, so the pixels are the same, and no tile needs either table. A
// tile drawn twice (where strips meet) takes the same ink again. Tiles cost time (a page's
// rules take about half as long again), so they are drawn only where an allocation can fail at
// all, and only on raster pages: a PDF or PostScript page keeps its strokes whole, and
// antialiased strokes go through another converter, in one piece.
void StrokeCurrentPath(cairo_t* cr, std::span<const Strip> strips) {
  if (cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE || !AllocationsCanFail() ||
      cairo_surface_get_type(cairo_get_target(cr)) != CAIRO_SURFACE_TYPE_IMAGE) {
    cairo_stroke(cr);
    return;
  }
  constexpr std::int64_t kTile = 63;
  std::vector<std::pair<std::int64_t, std::int64_t>> tiles;  // (row, column) of each tile
  for (const Strip& strip : strips) {
    const auto first_row = static_cast<std::int64_t>(std::floor(strip.top / kTile));
    const auto last_row = static_cast<std::int64_t>(std::floor(strip.bottom / kTile));
    const auto first_column = static_cast<std::int64_t>(std::floor(strip.left / kTile));
    const auto last_column = static_cast<std::int64_t>(std::floor(strip.right / kTile));
    for (std::int64_t row = first_row; row <= last_row; ++row) {
      for (std::int64_t column = first_column; column <= last_column; ++column) {
        tiles.emplace_back(row, column);
      }
    }
  }
  if (tiles.empty()) {
    cairo_stroke(cr);
    return;
  }
  std::sort(tiles.begin(), tiles.end());
  tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
  cairo_path_t* path = cairo_copy_path(cr);
  if (path == nullptr || path->status != CAIRO_STATUS_SUCCESS) {
    cairo_path_destroy(path);
    cairo_stroke(cr);  // fails as the copy did, and leaves that failure on the context
    return;
  }
  cairo_new_path(cr);
  for (const auto& [row, column] : tiles) {
    cairo_save(cr);
    cairo_rectangle(cr, static_cast<double>(column * kTile), static_cast<double>(row * kTile),
                    static_cast<double>(kTile), static_cast<double>(kTile));
    cairo_clip(cr);
    cairo_append_path(cr, path);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_path_destroy(path);
}

// The strips of a segment stroked `reach` pixels around it: one per 63-row band it crosses, as
// wide as the segment is within the band.
std::vector<Strip> SegmentStrips(double x1, double y1, double x2, double y2, double reach) {
  constexpr double kBand = 63.0;
  std::vector<Strip> strips;
  const double top = std::min(y1, y2) - reach;
  const double bottom = std::max(y1, y2) + reach;
  for (double band = std::floor(top / kBand) * kBand; band <= bottom; band += kBand) {
    // The segment's x over the rows band - reach .. band + kBand + reach.
    double low_x = std::min(x1, x2);
    double high_x = std::max(x1, x2);
    if (y1 != y2) {
      auto x_at = [&](double y) { return x1 + (x2 - x1) * (y - y1) / (y2 - y1); };
      const double from = std::clamp(band - reach, std::min(y1, y2), std::max(y1, y2));
      const double to = std::clamp(band + kBand + reach, std::min(y1, y2), std::max(y1, y2));
      low_x = std::min(x_at(from), x_at(to));
      high_x = std::max(x_at(from), x_at(to));
    }
    strips.push_back(
        {low_x - reach, std::max(band, top), high_x + reach, std::min(band + kBand, bottom)});
  }
  return strips;
}

}  // namespace

SurfaceSize SizeOf(cairo_t* cr) {
  cairo_surface_t* target = cairo_get_target(cr);
  if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
    // A page drawn at another resolution than its surface's (tiff-g3) reaches as far as the
    // surface does once its device scale is applied.
    const DeviceMapping mapping = DeviceMappingOf(target);
    return {DrawnSpan(cairo_image_surface_get_width(target), mapping.scale_x, mapping.offset_x),
            DrawnSpan(cairo_image_surface_get_height(target), mapping.scale_y, mapping.offset_y)};
  }
  // A vector page (pdf, ps) has no pixels of its own: its extent in device pixels is the clip
  // of the untransformed context, the whole page.
  cairo_save(cr);
  cairo_identity_matrix(cr);
  double left = 0, top = 0, right = 0, bottom = 0;
  cairo_clip_extents(cr, &left, &top, &right, &bottom);
  cairo_restore(cr);
  return {static_cast<int>(right), static_cast<int>(bottom)};
}

void AddPixelBox(cairo_t* cr, SurfaceSize size, std::int64_t left, std::int64_t top,
                 std::int64_t right, std::int64_t bottom) {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, size.width);
  bottom = std::min<std::int64_t>(bottom, size.height);
  if (left >= right || top >= bottom) return;
  cairo_rectangle(cr, static_cast<double>(left), static_cast<double>(top),
                  static_cast<double>(right - left), static_cast<double>(bottom - top));
}

void AddThinLine(cairo_t* cr, SurfaceSize size, POINT from, POINT to) {
  const std::int64_t dx = std::int64_t{to.x} - from.x;
  const std::int64_t dy = std::int64_t{to.y} - from.y;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t steps = x_major ? std::llabs(dx) : std::llabs(dy);
  if (steps == 0) return;
  const std::int64_t major_start = x_major ? from.x : from.y;
  const std::int64_t minor_start = x_major ? from.y : from.x;
  const std::int64_t minor_delta = x_major ? dy : dx;
  const int sign = (x_major ? dx : dy) > 0 ? 1 : -1;
  std::int64_t first = 0;
  std::int64_t last = 0;
  StepsInside(major_start, sign, x_major ? size.width : size.height, steps, first, last);
  // Runs of steps on one row (or column) become one box.
  auto add_run = [&](std::int64_t run_first, std::int64_t run_last, std::int64_t minor) {
    std::int64_t a = major_start + sign * run_first;
    std::int64_t b = major_start + sign * run_last;
    if (sign < 0) {  // the steps ran from a down to b + 1
      std::swap(a, b);
      ++a;
      ++b;
    }
    if (x_major) {
      AddPixelBox(cr, size, a, minor, b, minor + 1);
    } else {
      AddPixelBox(cr, size, minor, a, minor + 1, b);
    }
  };
  std::int64_t run_first = first;
  std::int64_t run_minor = 0;
  for (std::int64_t i = first; i < last; ++i) {
    const std::int64_t minor =
        minor_start + FloorDiv(Wide{2} * i * minor_delta + steps, Wide{2} * steps);
    if (i == first) {
      run_minor = minor;
    } else if (minor != run_minor) {
      add_run(run_first, i, run_minor);
      run_first = i;
      run_minor = minor;
    }
  }
  if (first < last) add_run(run_first, last, run_minor);
}

void StrokeWideLine(cairo_t* cr, SurfaceSize size, POINT from, POINT to, int pen_width) {
  double x1 = PenCentre(from.x, pen_width);
  double y1 = PenCentre(from.y, pen_width);
  double x2 = PenCentre(to.x, pen_width);
  double y2 = PenCentre(to.y, pen_width);
  const double margin = pen_width + 2.0;
  if (!ClipSegment(x1, y1, x2, y2, -margin, -margin, size.width + margin, size.height + margin)) {
    return;
  }
  cairo_set_line_width(cr, pen_width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  // The ink reaches half a pen around the segment (the round ends too), and a pixel further for
  // the pixels whose centres it covers.
  const double reach = pen_width / 2.0 + 1.0;
  const std::vector<Strip> strips = SegmentStrips(x1, y1, x2, y2, reach);
  StrokeCurrentPath(cr, strips);
}

void AddThinFrame(cairo_t* cr, SurfaceSize size, std::int64_t left, std::int64_t top,
                  std::int64_t right, std::int64_t bottom) {
  if (left >= right || top >= bottom) return;
  AddPixelBox(cr, size, left, top, right, top + 1);
  AddPixelBox(cr, size, left, bottom - 1, right, bottom);
  AddPixelBox(cr, size, left, top, left + 1, bottom);
  AddPixelBox(cr, size, right - 1, top, right, bottom);
}

void StrokeWideFrame(cairo_t* cr, SurfaceSize size, std::int64_t left, std::int64_t top,
                     std::int64_t right, std::int64_t bottom, int pen_width) {
  if (left >= right || top >= bottom) return;
  // Edges far off the surface are moved to just beyond it, where they cover nothing visible.
  const std::int64_t margin = pen_width + 2;
  auto clamp_x = [&](std::int64_t x) { return std::clamp(x, -margin, size.width + margin); };
  auto clamp_y = [&](std::int64_t y) { return std::clamp(y, -margin, size.height + margin); };
  const double x1 = PenCentre(clamp_x(left), pen_width);
  const double y1 = PenCentre(clamp_y(top), pen_width);
  const double x2 = PenCentre(clamp_x(right - 1), pen_width);
  const double y2 = PenCentre(clamp_y(bottom - 1), pen_width);
  cairo_set_line_width(cr, pen_width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
  // A rectangle of straight sides with mitred corners is stroked as boxes, without the scan
  // converter that StrokeCurrentPath keeps small: in one piece.
  cairo_stroke(cr);
}

}  // namespace plat::posix
