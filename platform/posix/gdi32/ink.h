// Colours on a page. A COLORREF is 0x00BBGGRR. On a bilevel page every colour becomes the
// nearer of black and white (by distance in RGB: white when red + green + blue > 382), as GDI
// maps colours onto a monochrome device.
//
// Pages are cairo image surfaces of either kind: colour (RGB24, ARGB32), where a pixel holds
// the colour, or ink (A1, A8), where a set pixel is black ink and a clear one white paper.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_INK_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_INK_H_

#include <cairo.h>

#include <cstdint>

#include "platform/platform.h"

namespace plat::posix {

// Whether `color` is black rather than white on a bilevel page.
bool IsInk(COLORREF color);
// The same for a pixel 0x00RRGGBB.
bool IsInkRgb(std::uint32_t rgb);

// 0x00RRGGBB (cairo's RGB24 order) of `color`, made black or white when `bilevel`.
std::uint32_t PagePixel(COLORREF color, bool bilevel);

// Makes the following fills and strokes on `cr` replace what they cover with `color` (with
// black ink or white paper on an ink surface), without antialiasing.
void UseColor(cairo_t* cr, COLORREF color, bool bilevel);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_INK_H_
