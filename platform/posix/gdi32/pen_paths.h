// The paths of what GDI covers, in device pixels on a surface of `width` x `height` pixels;
// parts beyond the surface are cut off first, so coordinates of any size are safe to hand to
// cairo and cost nothing.
//
// - A one-pixel (cosmetic) line covers the pixels from its start point to its end point, the
//   end point excluded, one per step along its longer axis.
// - A wider line of width w is centred on its points with round ends; for an even w the extra
//   half lies above and left: a horizontal line at y covers rows y - w/2 .. y + w/2 - 1, a
//   vertical one at x the columns x - w/2 .. x + w/2 - 1. An odd w covers y - w/2 .. y + w/2.
// - A rectangle from (left, top) to (right, bottom) covers the columns left .. right - 1 and
//   the rows top .. bottom - 1: its outline runs through those edge pixels (a wider pen is
//   centred on them as a line is), its fill covers left .. right - 2 and top .. bottom - 2, so
//   without a pen the rectangle is one pixel smaller.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_PEN_PATHS_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_PEN_PATHS_H_

#include <cairo.h>

#include <cstdint>

#include "platform/platform.h"

namespace plat::posix {

struct SurfaceSize {
  int width = 0;
  int height = 0;
};

// The size in device pixels of the page `cr` draws on: what lands on its surface.
SurfaceSize SizeOf(cairo_t* cr);

// Adds the pixels x in [left, right), y in [top, bottom) that lie on the surface to the path.
void AddPixelBox(cairo_t* cr, SurfaceSize size, std::int64_t left, std::int64_t top,
                 std::int64_t right, std::int64_t bottom);

// Adds the pixels of a one-pixel line to the path (to be filled).
void AddThinLine(cairo_t* cr, SurfaceSize size, POINT from, POINT to);

// Strokes a line `pen_width` wide at once with round ends in the current source.
void StrokeWideLine(cairo_t* cr, SurfaceSize size, POINT from, POINT to, int pen_width);

// Adds the one-pixel outline of the rectangle (normalised: left <= right, top <= bottom).
void AddThinFrame(cairo_t* cr, SurfaceSize size, std::int64_t left, std::int64_t top,
                  std::int64_t right, std::int64_t bottom);

// Strokes the outline of the normalised rectangle at once with a pen `pen_width` wide.
void StrokeWideFrame(cairo_t* cr, SurfaceSize size, std::int64_t left, std::int64_t top,
                     std::int64_t right, std::int64_t bottom, int pen_width);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_PEN_PATHS_H_
