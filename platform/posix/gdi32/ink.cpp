#include "platform/posix/gdi32/ink.h"

namespace plat::posix {
namespace {

int Red(COLORREF color) { return static_cast<int>(color & 0xFF); }
int Green(COLORREF color) { return static_cast<int>((color >> 8) & 0xFF); }
int Blue(COLORREF color) { return static_cast<int>((color >> 16) & 0xFF); }

bool IsInkSurface(cairo_t* cr) {
  cairo_surface_t* target = cairo_get_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  const cairo_format_t format = cairo_image_surface_get_format(target);
  return format == CAIRO_FORMAT_A1 || format == CAIRO_FORMAT_A8;
}

}  // namespace

bool IsInk(COLORREF color) { return Red(color) + Green(color) + Blue(color) <= 382; }

bool IsInkRgb(std::uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) <= 382;
}

std::uint32_t PagePixel(COLORREF color, bool bilevel) {
  if (bilevel) return IsInk(color) ? 0x000000u : 0xFFFFFFu;
  return static_cast<std::uint32_t>(Red(color)) << 16 |
         static_cast<std::uint32_t>(Green(color)) << 8 | static_cast<std::uint32_t>(Blue(color));
}

void UseColor(cairo_t* cr, COLORREF color, bool bilevel) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  if (IsInkSurface(cr)) {
    // Without antialiasing a pixel is covered wholly or not at all, so opaque ink laid over the
    // page replaces what it covers as the source operator would; cairo composites it straight
    // onto the page, where the source operator costs a mask of the drawing and two passes.
    // Paper is drawn with the source operator (cairo makes it a clear).
    const bool ink = IsInk(color);
    cairo_set_operator(cr, ink ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, ink ? 1.0 : 0.0);
    return;
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  const std::uint32_t pixel = PagePixel(color, bilevel);
  cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0,
                       (pixel & 0xFF) / 255.0);
}

}  // namespace plat::posix
