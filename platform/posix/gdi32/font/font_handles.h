// Owning handles for the font libraries' objects: each is released by its library's own call
// when the handle goes out of scope.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_HANDLES_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_HANDLES_H_

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace plat::posix {

struct FcPatternRelease {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FcPatternHandle = std::unique_ptr<FcPattern, FcPatternRelease>;

struct FtFaceRelease {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FtFaceHandle = std::unique_ptr<FT_FaceRec_, FtFaceRelease>;

struct CairoFontFaceRelease {
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
using CairoFontFaceHandle = std::unique_ptr<cairo_font_face_t, CairoFontFaceRelease>;

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_HANDLES_H_
