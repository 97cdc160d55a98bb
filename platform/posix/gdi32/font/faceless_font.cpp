#include "platform/posix/gdi32/font/faceless_font.h"

#include "platform/posix/gdi32/font/font_cell.h"
#include "platform/posix/gdi32/narrow_text_decoding.h"

namespace plat::posix {
namespace {

// The em and cell of Liberation Sans (and Arial) in font units.
constexpr FaceUnits kSansUnits{2048, 1854, 434};

class FacelessFont final : public RealizedFont {
 public:
  FacelessFont(FontCell cell, unsigned code_page) : cell_(cell), code_page_(code_page) {}

  int height() const override { return cell_.height(); }
  int ascent() const override { return cell_.ascent; }
  unsigned code_page() const override { return code_page_; }
  std::string ToUtf8(std::string_view narrow_text) const override {
    return DecodeNarrowText(narrow_text, code_page_);
  }

 protected:
  SIZE MeasureStretched(std::string_view, double) const override { return SIZE{0, cell_.height()}; }
  void DrawStretched(cairo_t*, int, int, std::string_view, TextLayout) const override {}

 private:
  FontCell cell_;
  unsigned code_page_;
};

}  // namespace

std::shared_ptr<const RealizedFont> MakeFacelessFont(LONG lf_height, unsigned code_page) {
  return std::make_shared<FacelessFont>(CellForHeight(lf_height, kSansUnits), code_page);
}

}  // namespace plat::posix
