#include "platform/posix/gdi32/freetype_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/posix/gdi32/font_cell.h"
#include "platform/posix/gdi32/font_file_bytes.h"
#include "platform/posix/gdi32/font_handles.h"
#include "platform/posix/gdi32/freetype_library.h"
#include "platform/posix/gdi32/narrow_text_decoding.h"

namespace plat::posix {
namespace {

// The glyphs are hinted as GDI hints them for its advance widths.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT;

// What a FreeType face needs alive: its library and the bytes it reads. Owned by the cairo font
// face made from it, which may outlive the font (cairo keeps recently used fonts).
struct FaceOwner {
  FreeTypeLibrary library;
  std::shared_ptr<const std::string> bytes;
  FtFaceHandle face;
};

const cairo_user_data_key_t kFaceOwnerKey{};

std::unique_ptr<FaceOwner> LoadFace(const FontFile& file) {
  auto owner = std::make_unique<FaceOwner>();
  owner->library = SharedFreeTypeLibrary();
  owner->bytes = FontFileBytes(file.path);
  if (!owner->library || !owner->bytes) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(owner->library.get(),
                         reinterpret_cast<const FT_Byte*>(owner->bytes->data()),
                         static_cast<FT_Long>(owner->bytes->size()), file.index, &face) != 0) {
    return nullptr;
  }
  owner->face.reset(face);
  if (!FT_IS_SCALABLE(face)) return nullptr;
  return owner;
}

FaceUnits UnitsOf(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    return FaceUnits{face->units_per_EM, os2->usWinAscent, os2->usWinDescent};
  }
  return FaceUnits{face->units_per_EM, face->ascender, -face->descender};
}

// A cairo font face for the face of `owner`, which it then owns; null (and `owner` released)
// when cairo cannot make one.
CairoFontFaceHandle MakeCairoFace(std::unique_ptr<FaceOwner> owner) {
  CairoFontFaceHandle face(cairo_ft_font_face_create_for_ft_face(owner->face.get(), kLoadFlags));
  if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  const cairo_status_t status =
      cairo_font_face_set_user_data(face.get(), &kFaceOwnerKey, owner.get(),
                                    [](void* done) { delete static_cast<FaceOwner*>(done); });
  if (status != CAIRO_STATUS_SUCCESS) return nullptr;
  owner.release();
  return face;
}

// Two FreeType faces of the same bytes: cairo's, which it sizes for every page it draws on (on a
// tiff-g3 page at 98 lines per inch its glyphs are twice as wide as high), and the font's own,
// kept at the font's em for the GDI advance widths. cairo loads a glyph into its face when it
// first draws it and sets the face's size only when its own scale changes, so a face sized by
// anyone else behind its back would give every glyph it has not drawn yet that other size.
class FreeTypeFont final : public RealizedFont {
 public:
  FreeTypeFont(CairoFontFaceHandle cairo_face, std::unique_ptr<FaceOwner> measuring, FontCell cell,
               unsigned code_page)
      : cairo_face_(std::move(cairo_face)),
        measuring_(std::move(measuring)),
        face_(measuring_->face.get()),
        cell_(cell),
        code_page_(code_page) {}

  int height() const override { return cell_.height(); }
  int ascent() const override { return cell_.ascent; }
  unsigned code_page() const override { return code_page_; }

  SIZE Measure(std::string_view narrow_text) const override {
    std::int64_t width = 0;
    for (char32_t code_point : Utf8CodePoints(ToUtf8(narrow_text))) {
      width += Advance(GlyphIndex(code_point));
    }
    const std::int64_t most = std::numeric_limits<LONG>::max();
    return SIZE{static_cast<LONG>(std::min(width, most)), cell_.height()};
  }

  void Draw(cairo_t* cr, int x, int y, std::string_view narrow_text) const override {
    std::vector<cairo_glyph_t> glyphs;
    double pen = x;
    for (char32_t code_point : Utf8CodePoints(ToUtf8(narrow_text))) {
      const FT_UInt glyph = GlyphIndex(code_point);
      glyphs.push_back(cairo_glyph_t{glyph, pen, static_cast<double>(y) + cell_.ascent});
      pen += Advance(glyph);
    }
    if (glyphs.empty()) return;
    cairo_save(cr);
    cairo_set_font_face(cr, cairo_face_.get());
    cairo_set_font_size(cr, cell_.em);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_restore(cr);
  }

  std::string ToUtf8(std::string_view narrow_text) const override {
    return DecodeNarrowText(narrow_text, code_page_);
  }

 private:
  FT_UInt GlyphIndex(char32_t code_point) const {
    return FT_Get_Char_Index(face_, static_cast<FT_ULong>(code_point));
  }

  // The hinted advance of `glyph` in whole pixels at the font's em, loaded once.
  int Advance(FT_UInt glyph) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto found = advances_.find(glyph);
    if (found != advances_.end()) return found->second;
    int advance = 0;
    if (FT_Load_Glyph(face_, glyph, kLoadFlags) == 0) {
      advance = static_cast<int>((face_->glyph->advance.x + 32) >> 6);
    }
    advances_.emplace(glyph, advance);
    return advance;
  }

  CairoFontFaceHandle cairo_face_;  // drawing only
  std::unique_ptr<FaceOwner> measuring_;
  FT_Face face_;  // measuring_'s, sized at the em; never handed to cairo
  FontCell cell_;
  unsigned code_page_;
  mutable std::mutex mutex_;
  mutable std::unordered_map<FT_UInt, int> advances_;
};

}  // namespace

std::shared_ptr<const RealizedFont> MakeFreeTypeFont(const FontFile& file, LONG lf_height,
                                                     unsigned code_page) {
  std::unique_ptr<FaceOwner> measuring = LoadFace(file);
  std::unique_ptr<FaceOwner> drawing = LoadFace(file);
  if (!measuring || !drawing) return nullptr;
  FT_Face face = measuring->face.get();
  const FontCell cell = CellForHeight(lf_height, UnitsOf(face));
  if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(cell.em), static_cast<FT_UInt>(cell.em)) != 0) {
    return nullptr;
  }
  CairoFontFaceHandle cairo_face = MakeCairoFace(std::move(drawing));
  if (!cairo_face) return nullptr;
  return std::make_shared<FreeTypeFont>(std::move(cairo_face), std::move(measuring), cell,
                                        code_page);
}

}  // namespace plat::posix
