// Fonts as the GDI font mapper realises them for a LOGFONTA: the face fontconfig finds for the
// asked face name, weight and character set ("Arial" resolves to a metric-compatible face such
// as Liberation Sans), at the pixel size the height asks for (lfHeight > 0: the cell height,
// ascent + descent; < 0: the em height; 0: the mapper's default height). Narrow text is decoded
// with the code page of the font's character set (the system code page for ANSI_CHARSET and
// DEFAULT_CHARSET).
//
// Measures follow GDI: a text's extent is the sum of the integer advance widths of its hinted
// glyphs at the pixel size, and its height is the font's cell height.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_FACE_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_FACE_H_

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace plat::posix {

// How a line of text lies on its device (RealizedFont::Draw).
struct TextLayout {
  double stretch = 1;  // the device's pixels across per drawn pixel
  double align = 0;    // the part of its advance that lies left of x: 0, 0.5 or 1
};

// The pixels of a bilevel page (a cairo A1 image surface's data, flushed) that text may change:
// [left, right) x [top, bottom), on the page.
struct InkBits {
  unsigned char* data = nullptr;
  int stride = 0;  // bytes a row
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool ink = true;  // the glyphs' pixels become ink (black), else paper (white)
};

class RealizedFont {
 public:
  virtual ~RealizedFont() = default;

  // The font for `logfont`; never null (a face that cannot be found falls back to the default
  // sans face). Realised fonts are kept per process by face, height, weight and character set.
  static std::shared_ptr<const RealizedFont> Realize(const LOGFONTA& logfont);

  // Forgets every realised font and looked-up face and releases what the font libraries keep
  // for the process (fontconfig's FcFini, cairo's static data), for leak checkers at the end of
  // a process. While a realised font is still held (a GDI font never deleted), only the cache is
  // dropped and the libraries stay. No cairo surface or context may be held any more; a later
  // Realize starts again.
  static void ReleaseAll();

  virtual int height() const = 0;  // cell height in pixels (tmHeight)
  virtual int ascent() const = 0;  // pixels above the baseline (tmAscent)
  virtual unsigned code_page() const = 0;

  // GetTextExtentPoint32A of `narrow_text`: cx the advance width, cy height().
  //
  // `stretch` is the device's pixels across per drawn pixel where the page is drawn at another
  // resolution than the device has (a tiff-g3 page drawn at 98 dpi onto fax rows of 204 dpi:
  // 2.08; at 196: 1.04). Glyphs are then hinted and advanced at the device's pixels across, so
  // a line of text covers the same columns of the device at every drawing resolution; cx is
  // that advance in drawn pixels, rounded. At 1 the text is measured at the em.
  SIZE Measure(std::string_view narrow_text, double stretch = 1) const {
    return MeasureStretched(narrow_text, stretch);
  }

  // Draws `narrow_text` with the top of its cells at y, in the current source of `cr`
  // (antialiasing as `cr` has it), advancing as Measure does for `layout.stretch`. Its first cell
  // starts `layout.align` of its advance left of x: at the whole drawn pixel Measure's cx gives
  // (cx / 2 for a half) when the stretch is 1, on the device's pixels across otherwise.
  void Draw(cairo_t* cr, int x, int y, std::string_view narrow_text, TextLayout layout = {}) const {
    DrawStretched(cr, x, y, narrow_text, layout);
  }

  // Draws `narrow_text` as Draw does on an unscaled bilevel page in the current source without
  // antialiasing, with the glyphs' pixels written straight into `page`: true when it did, false
  // (and nothing drawn) when the text is not drawn at the em with whole-pixel glyphs of the
  // mono rendering that cairo would draw (it needs shaping, another face, or a stretch), so that
  // only cairo draws it as it is drawn elsewhere.
  bool DrawInk(const InkBits& page, int x, int y, std::string_view narrow_text,
               TextLayout layout = {}) const {
    return DrawInkGlyphs(page, x, y, narrow_text, layout);
  }

  // `narrow_text` decoded from code_page() to UTF-8 (bytes that are no character of the code
  // page become U+FFFD).
  virtual std::string ToUtf8(std::string_view narrow_text) const = 0;

 protected:
  virtual SIZE MeasureStretched(std::string_view narrow_text, double stretch) const = 0;
  virtual void DrawStretched(cairo_t* cr, int x, int y, std::string_view narrow_text,
                             TextLayout layout) const = 0;
  virtual bool DrawInkGlyphs(const InkBits& /*page*/, int /*x*/, int /*y*/,
                             std::string_view /*narrow_text*/, TextLayout /*layout*/) const {
    return false;
  }
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_FACE_H_
