// The pixels of a bilevel page that a drawing may write straight into, where the result is the
// pixels cairo would give: text at the font's em (font/ink_glyph.h) and fills made of whole-pixel
// boxes (FillCurrentPath), at a fraction of cairo's cost (cairo composites onto a 1-bit page on
// pixman's general path, a scanline at a time).
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_INK_BITS_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_INK_BITS_H_

#include <cairo.h>

#include <optional>

#include "platform/posix/gdi32/font/font_face.h"

namespace plat::posix {

// The pixels of `surface`'s page that text may change, when its glyphs can be written straight
// into them as cairo would draw them: an unscaled A1 image drawn in its own pixels, with no clip
// but a whole-pixel rectangle (cairo's clip, which is the page unless a caller narrowed it).
std::optional<InkBits> InkBitsOf(cairo_t* cr);

// Fills the current path of `cr` with the source UseColor (ink.h) set, and clears the path, as
// cairo_fill does. A path of whole-pixel boxes (AddPixelBox, pen_paths.h) drawn on a page InkBitsOf
// gives, with black ink laid over it or white paper, is written into the page's bits: the pixels of
// the boxes' union within the clip, which cairo fills without antialiasing. Any other path, page
// or source is cairo's to fill. True when the bits were written.
bool FillCurrentPath(cairo_t* cr);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_INK_BITS_H_
