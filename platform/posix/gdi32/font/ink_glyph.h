// A glyph as cairo draws it on a bilevel page, without cairo: FreeType's mono rendering of the
// glyph hinted for a monochrome target (the load flags cairo gives a face on a surface without
// antialiasing and full hinting), and that bitmap written into the page's pixels at the glyph's
// whole-pixel origin, as cairo's compositor places it.
//
// The page is a cairo A1 image: rows of `stride` bytes, eight pixels a byte in order, the first
// pixel in the least significant bit on a little-endian machine and the most significant one on
// a big-endian machine (cairo packs them into 32-bit words from the least significant bit).
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_INK_GLYPH_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_INK_GLYPH_H_

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/posix/gdi32/font/font_face.h"

namespace plat::posix {

// The load flags of a glyph cairo draws without antialiasing, fully hinted.
inline constexpr FT_Int32 kInkLoadFlags =
    FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME | FT_LOAD_COLOR;

struct InkGlyph {
  int left = 0;  // the bitmap's first column right of the origin
  int top = 0;   // its first row above the baseline
  int width = 0;
  int rows = 0;
  int pitch = 0;                    // bytes a row of `bits`
  std::vector<unsigned char> bits;  // rows top down, the first pixel in each byte's top bit
};

// Glyph `glyph` of `face` at the face's size, rendered so; none when cairo would not draw it from
// a mono bitmap of an outline (a bitmap or colour glyph, or one FreeType cannot load).
std::optional<InkGlyph> RenderInkGlyph(FT_Face face, FT_UInt glyph);

// Writes the set pixels of `glyph` with its origin at page pixel (x, y) into the part of `page`
// it may change: ink (bits set) or paper (bits cleared), as page.ink says.
void PutInkGlyph(const InkBits& page, const InkGlyph& glyph, std::int64_t x, std::int64_t y);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_INK_GLYPH_H_
