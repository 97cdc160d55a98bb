// A font realised from one face of a font file: FreeType measures it as GDI does (the hinted
// advance widths of the glyphs at the mapper's em, summed, no kerning; on a device that
// stretches the drawing across, at the device's pixels per em across), cairo draws its glyphs at
// exactly those positions. Text of complex scripts, and text with characters the face lacks,
// is shaped and ordered as Uniscribe does for TextOut (text_runs.h), those characters drawn from
// the faces fontconfig finds for them; its extent is the shaped advance.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FREETYPE_FONT_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FREETYPE_FONT_H_

#include <memory>

#include "platform/platform.h"
#include "platform/posix/gdi32/font/font_face.h"
#include "platform/posix/gdi32/font/font_match.h"

namespace plat::posix {

// The font of face `file` for height `lf_height`, asked for as `request` (its text in
// request.code_page; the face name and weight for the faces of characters `file` lacks); null
// when the file cannot be read or is no face FreeType knows.
std::shared_ptr<const RealizedFont> MakeFreeTypeFont(const FontFile& file, LONG lf_height,
                                                     const FontRequest& request);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FREETYPE_FONT_H_
