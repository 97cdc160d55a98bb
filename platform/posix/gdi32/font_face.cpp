// A first realisation of fonts through cairo's own font selection, until faces are found through
// fontconfig and measured with FreeType as GDI measures them.
#include "platform/posix/gdi32/font_face.h"

#include <cmath>

#include "platform/posix/kernel32/code_page.h"

namespace plat::posix {
namespace {

class ToyFont final : public RealizedFont {
 public:
  explicit ToyFont(const LOGFONTA& logfont) {
    const int asked = logfont.lfHeight == 0 ? 16 : std::abs(static_cast<int>(logfont.lfHeight));
    face_ = cairo_toy_font_face_create(
        "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
        logfont.lfWeight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // Liberation Sans: the cell is 1.1172 em.
    em_ = logfont.lfHeight > 0 ? asked / 1.1172 : asked;
    height_ = logfont.lfHeight > 0 ? asked : static_cast<int>(std::lround(asked * 1.1172));
    ascent_ = static_cast<int>(std::lround(em_ * 0.905));
    code_page_ = SystemCodePage();
  }
  ~ToyFont() override { cairo_font_face_destroy(face_); }

  int height() const override { return height_; }
  int ascent() const override { return ascent_; }
  unsigned code_page() const override { return code_page_; }

  SIZE Measure(std::string_view narrow_text) const override {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A1, 1, 1);
    cairo_t* cr = cairo_create(surface);
    Select(cr);
    cairo_text_extents_t extents{};
    const std::string utf8 = ToUtf8(narrow_text);
    cairo_text_extents(cr, utf8.c_str(), &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return SIZE{static_cast<LONG>(std::lround(extents.x_advance)), height_};
  }

  void Draw(cairo_t* cr, int x, int y, std::string_view narrow_text) const override {
    cairo_save(cr);
    Select(cr);
    cairo_move_to(cr, x, y + ascent_);
    const std::string utf8 = ToUtf8(narrow_text);
    cairo_show_text(cr, utf8.c_str());
    cairo_restore(cr);
  }

  std::string ToUtf8(std::string_view narrow_text) const override {
    std::string utf8;
    if (CodePageToUtf8(narrow_text, code_page_, utf8)) return utf8;
    return std::string(narrow_text);
  }

 private:
  void Select(cairo_t* cr) const {
    cairo_set_font_face(cr, face_);
    cairo_set_font_size(cr, em_);
  }

  cairo_font_face_t* face_;
  double em_;
  int height_;
  int ascent_;
  unsigned code_page_;
};

}  // namespace

std::shared_ptr<const RealizedFont> RealizedFont::Realize(const LOGFONTA& logfont) {
  return std::make_shared<ToyFont>(logfont);
}

}  // namespace plat::posix
