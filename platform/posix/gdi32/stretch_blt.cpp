// StretchBlt(SRCCOPY) from a memory device context's bitmap.
//
// Extents: a rectangle of extent w >= 0 at x covers x .. x + w - 1; a negative w covers
// x + w + 1 .. x. When the source and destination extents of an axis differ in sign, the copy
// is mirrored on that axis. Scaling follows the default stretch mode, BLACKONWHITE: destination
// pixel k of n takes the source pixels from k * m / n up to (k + 1) * m / n (at least one) of
// the m source pixels; enlarging repeats pixels, shrinking ANDs the pixels it merges, so black
// survives. Destination pixels off the surface, and source pixels off the bitmap, are left out.
// On bilevel pages each pixel becomes the nearer of black and white. The destination is in the
// page's device pixels; on a surface with a device scale (tiff-g3) it covers the surface's pixels
// that a fill of the same rectangle covers, and the scaling above is to those.
//
// A vector page (pdf, ps) has no pixels to write: the destination's pixels on the page are
// worked out the same way into an image of their own, which is painted at their place one image
// pixel to one device pixel, unsmoothed. cairo writes an image of black and white only with one
// bit a pixel.
//
// The page's recording keeps what is painted on it as a snapshot of the image, which stays the
// image itself until the image changes or is destroyed; an image destroyed before the recording
// would have to be copied then, and when that copy fails for lack of memory, cairo crashes as it
// destroys the recording. Each image painted is therefore kept with the surface it is painted on
// and destroyed only after it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/posix/base/last_error.h"
#include "platform/posix/faxdrv/cairo_handle.h"
#include "platform/posix/gdi32/device_context.h"
#include "platform/posix/gdi32/drawing_device.h"
#include "platform/posix/gdi32/gdi_drawing.h"
#include "platform/posix/gdi32/surface_pixels.h"

namespace plat::posix {
namespace {

// The pixels an origin and extent cover along one axis.
struct Extent {
  std::int64_t first = 0;
  std::int64_t count = 0;
};

Extent Covered(int origin, int extent) {
  if (extent >= 0) return {origin, extent};
  return {std::int64_t{origin} + extent + 1, -std::int64_t{extent}};
}

// The surface's pixels under the drawn pixels `drawn` of an axis that the surface's device
// transform scales by `scale` and moves by `offset`, as a fill of that extent covers them.
Extent OnSurface(Extent drawn, double scale, double offset) {
  const double first = static_cast<double>(drawn.first) * scale + offset;
  const double end = static_cast<double>(drawn.first + drawn.count) * scale + offset;
  const std::int64_t first_pixel = std::llround(first);
  return {first_pixel, std::max<std::int64_t>(0, std::llround(end) - first_pixel)};
}

// Source pixels [begin, end) behind one destination pixel, already mirrored and clipped to the
// bitmap (empty when none lies on it).
struct SourceRun {
  std::int64_t begin = 0;
  std::int64_t end = 0;
};

// For each destination pixel of `dest` that lies in [0, limit): its offset and its source run.
struct AxisMap {
  std::int64_t first_offset = 0;  // destination offset of runs[0]
  std::vector<SourceRun> runs;
};

AxisMap MapAxis(Extent dest, Extent source, bool mirrored, std::int64_t limit,
                std::int64_t source_limit) {
  AxisMap map;
  const std::int64_t lo = std::max<std::int64_t>(0, -dest.first);
  const std::int64_t hi = std::min<std::int64_t>(dest.count, limit - dest.first);
  map.first_offset = lo;
  for (std::int64_t k = lo; k < hi; ++k) {
    const std::int64_t begin = k * source.count / dest.count;
    const std::int64_t end = std::max(begin + 1, (k + 1) * source.count / dest.count);
    // Mirrored, the run [begin, end) counts from the far end.
    std::int64_t a = mirrored ? source.count - end : begin;
    std::int64_t b = mirrored ? source.count - begin : end;
    a = std::clamp<std::int64_t>(source.first + a, 0, source_limit);
    b = std::clamp<std::int64_t>(source.first + b, 0, source_limit);
    map.runs.push_back({a, std::max(a, b)});
  }
  return map;
}

void Copy(const BitmapObject& bitmap, const AxisMap& columns, const AxisMap& rows, Extent dest_x,
          Extent dest_y, SurfacePixels& pixels) {
  for (std::size_t r = 0; r < rows.runs.size(); ++r) {
    const SourceRun& row_run = rows.runs[r];
    if (row_run.begin == row_run.end) continue;
    const int y = static_cast<int>(dest_y.first + rows.first_offset + static_cast<int>(r));
    for (std::size_t c = 0; c < columns.runs.size(); ++c) {
      const SourceRun& column_run = columns.runs[c];
      if (column_run.begin == column_run.end) continue;
      std::uint32_t merged = 0xFFFFFFu;
      for (std::int64_t sy = row_run.begin; sy < row_run.end; ++sy) {
        for (std::int64_t sx = column_run.begin; sx < column_run.end; ++sx) {
          merged &= bitmap.pixel(static_cast<int>(sx), static_cast<int>(sy));
        }
      }
      pixels.Put(static_cast<int>(dest_x.first + columns.first_offset + static_cast<int>(c)), y,
                 merged & 0xFFFFFFu);
    }
  }
}

// The page's size in device pixels along each axis, from the context's clip.
std::pair<std::int64_t, std::int64_t> VectorPageLimits(cairo_t* cr) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  return {static_cast<std::int64_t>(std::ceil(x2)), static_cast<std::int64_t>(std::ceil(y2))};
}

// Leaves out the destination pixels at either end whose source lies off the bitmap (a source
// run moves monotonically, so no others have none): the image painted is then opaque.
void TrimToBitmap(AxisMap& map) {
  std::size_t first = 0;
  std::size_t end = map.runs.size();
  while (first < end && map.runs[first].begin == map.runs[first].end) ++first;
  while (end > first && map.runs[end - 1].begin == map.runs[end - 1].end) --end;
  map.runs = std::vector<SourceRun>(map.runs.begin() + static_cast<std::ptrdiff_t>(first),
                                    map.runs.begin() + static_cast<std::ptrdiff_t>(end));
  map.first_offset += static_cast<std::int64_t>(first);
}

// An image kept with the surface it is painted on (under its own key, so that a page keeps any
// number of them), released when that surface is destroyed.
struct KeptImage {
  cairo_user_data_key_t key{};
  SurfaceHandle image;
};

void ReleaseKeptImage(void* kept) { delete static_cast<KeptImage*>(kept); }

// Gives `image` into the keeping of `target` until that is destroyed; false (and `image`
// released) when cairo cannot take it.
bool KeepWith(cairo_surface_t* target, SurfaceHandle image) {
  auto kept = std::make_unique<KeptImage>();
  kept->image = std::move(image);
  if (cairo_surface_set_user_data(target, &kept->key, kept.get(), ReleaseKeptImage) !=
      CAIRO_STATUS_SUCCESS) {
    return false;
  }
  kept.release();  // now the target's
  return true;
}

// Paints the destination pixels that `columns` and `rows` give on a vector page; false when the
// image cannot be made or painted.
bool PaintOnVectorPage(cairo_t* cr, const BitmapObject& bitmap, const AxisMap& columns,
                       const AxisMap& rows, Extent dx, Extent dy) {
  const int width = static_cast<int>(columns.runs.size());
  const int height = static_cast<int>(rows.runs.size());
  if (width == 0 || height == 0) return true;
  SurfaceHandle made = KeepIfMade(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (made == nullptr) return false;
  cairo_surface_t* const image = made.get();
  {
    SurfacePixels pixels(image, false);
    Copy(bitmap, columns, rows, Extent{-columns.first_offset, 0}, Extent{-rows.first_offset, 0},
         pixels);
  }
  // Kept before it is painted: the recording's snapshot never outlives the image.
  if (!KeepWith(cairo_get_target(cr), std::move(made))) return false;
  const double x = static_cast<double>(dx.first + columns.first_offset);
  const double y = static_cast<double>(dy.first + rows.first_offset);
  cairo_save(cr);
  cairo_set_source_surface(cr, image, x, y);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  // cairo's PostScript clips an unpadded image to its extent rounded inwards to whole points,
  // which cuts off edge pixels; padded, the image is clipped by the fill alone. The fill stays a
  // quarter pixel inside the edge pixels, so that a renderer that takes every pixel a fill
  // touches takes none beyond them.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  constexpr double kInset = 0.25;
  cairo_rectangle(cr, x + kInset, y + kInset, width - 2 * kInset, height - 2 * kInset);
  cairo_fill(cr);
  cairo_restore(cr);
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

BOOL StretchOnVectorPage(cairo_t* cr, const BitmapObject& bitmap, int dest_x, int dest_y,
                         int dest_width, int dest_height, int source_x, int source_y,
                         int source_width, int source_height) {
  const auto [page_width, page_height] = VectorPageLimits(cr);
  const Extent dx = Covered(dest_x, dest_width);
  const Extent dy = Covered(dest_y, dest_height);
  AxisMap columns = MapAxis(dx, Covered(source_x, source_width),
                            (dest_width < 0) != (source_width < 0), page_width, bitmap.width());
  AxisMap rows = MapAxis(dy, Covered(source_y, source_height),
                         (dest_height < 0) != (source_height < 0), page_height, bitmap.height());
  TrimToBitmap(columns);
  TrimToBitmap(rows);
  if (PaintOnVectorPage(cr, bitmap, columns, rows, dx, dy)) return TRUE;
  SetError(ERROR_NOT_ENOUGH_MEMORY);
  return FALSE;
}

}  // namespace

BOOL StretchBlt(HDC dest, int dest_x, int dest_y, int dest_width, int dest_height, HDC source,
                int source_x, int source_y, int source_width, int source_height, DWORD rop) {
  DeviceContext* target = DcFromHandle(dest);
  DeviceContext* origin = DcFromHandle(source);
  if (target == nullptr || origin == nullptr || origin->state().bitmap() == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (rop != SRCCOPY) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  GraphicsDevice* device = target->Device();
  if (device == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return device->StretchBlt(StretchBltCall{dest_x, dest_y, dest_width, dest_height,
                                           origin->state().bitmap(), origin == target, source_x,
                                           source_y, source_width, source_height, rop});
}

BOOL DrawingDevice::StretchBlt(const StretchBltCall& call) {
  const DrawSurface surface = Target();
  if (surface.cr == nullptr || call.width == 0 || call.height == 0 || call.source_width == 0 ||
      call.source_height == 0) {
    return TRUE;
  }
  const BitmapObject& bitmap = *call.source;
  if (cairo_surface_get_type(cairo_get_target(surface.cr)) != CAIRO_SURFACE_TYPE_IMAGE) {
    return StretchOnVectorPage(surface.cr, bitmap, call.x, call.y, call.width, call.height,
                               call.source_x, call.source_y, call.source_width, call.source_height);
  }
  cairo_surface_t* target_surface = cairo_get_target(surface.cr);
  SurfacePixels pixels(target_surface, surface.bilevel);
  // The page's drawing goes through the surface's device transform (tiff-g3 pages), the
  // bitmap's too.
  const DeviceMapping mapping = DeviceMappingOf(target_surface);
  const Extent dx = OnSurface(Covered(call.x, call.width), mapping.scale_x, mapping.offset_x);
  const Extent dy = OnSurface(Covered(call.y, call.height), mapping.scale_y, mapping.offset_y);
  const AxisMap columns =
      MapAxis(dx, Covered(call.source_x, call.source_width),
              (call.width < 0) != (call.source_width < 0), pixels.width(), bitmap.width());
  const AxisMap rows =
      MapAxis(dy, Covered(call.source_y, call.source_height),
              (call.height < 0) != (call.source_height < 0), pixels.height(), bitmap.height());
  if (call.source_is_target) {  // a bitmap copied onto itself: read from a copy
    const BitmapObject copy(bitmap.width(), bitmap.height(), bitmap.Colours());
    Copy(copy, columns, rows, dx, dy, pixels);
  } else {
    Copy(bitmap, columns, rows, dx, dy, pixels);
  }
  return TRUE;
}

}  // namespace plat::posix
