#include "platform/posix/gdi32/font/freetype_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/posix/gdi32/font/font_cell.h"
#include "platform/posix/gdi32/font/font_file_bytes.h"
#include "platform/posix/gdi32/font/font_handles.h"
#include "platform/posix/gdi32/font/freetype_library.h"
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

// Hinted glyph advances across, in whole pixels, at `x_ppem` pixels per em across and the
// font's em down, from a face of the font's own (never cairo's), each loaded once.
class AdvanceTable {
 public:
  // Null when the face cannot be sized so.
  static std::unique_ptr<AdvanceTable> Make(std::unique_ptr<FaceOwner> owner, int x_ppem, int em) {
    if (!owner || FT_Set_Pixel_Sizes(owner->face.get(), static_cast<FT_UInt>(x_ppem),
                                     static_cast<FT_UInt>(em)) != 0) {
      return nullptr;
    }
    return std::unique_ptr<AdvanceTable>(new AdvanceTable(std::move(owner), x_ppem));
  }

  int x_ppem() const { return x_ppem_; }
  FT_Face face() const { return owner_->face.get(); }

  int Advance(FT_UInt glyph) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto found = advances_.find(glyph);
    if (found != advances_.end()) return found->second;
    int advance = 0;
    if (FT_Load_Glyph(face(), glyph, kLoadFlags) == 0) {
      advance = static_cast<int>((face()->glyph->advance.x + 32) >> 6);
    }
    advances_.emplace(glyph, advance);
    return advance;
  }

 private:
  AdvanceTable(std::unique_ptr<FaceOwner> owner, int x_ppem)
      : owner_(std::move(owner)), x_ppem_(x_ppem) {}

  std::unique_ptr<FaceOwner> owner_;
  int x_ppem_;
  mutable std::mutex mutex_;
  mutable std::unordered_map<FT_UInt, int> advances_;
};

// The device's pixels per em across where a drawn pixel is `stretch` of its pixels across: the
// em asked for in the device's pixels, so that it is the same at every drawing resolution.
int PpemAcross(int em, double exact_em, double stretch) {
  if (!(stretch > 0) || stretch == 1) return em;
  return static_cast<int>(std::clamp<long>(std::lround(exact_em * stretch), 1, kMaxFontEm));
}

// cairo draws with a FreeType face of its own, which it sizes for every page it draws on and
// loads a glyph into the first time it draws it; it sets the face's size only when its own
// scale changes. The font measures with faces of its own (AdvanceTable), so no face cairo
// draws with is ever sized behind its back.
class FreeTypeFont final : public RealizedFont {
 public:
  FreeTypeFont(CairoFontFaceHandle cairo_face, FontFile file, std::unique_ptr<AdvanceTable> at_em,
               FontCell cell, double exact_em, unsigned code_page)
      : cairo_face_(std::move(cairo_face)),
        file_(std::move(file)),
        at_em_(std::move(at_em)),
        cell_(cell),
        exact_em_(exact_em),
        code_page_(code_page) {}

  int height() const override { return cell_.height(); }
  int ascent() const override { return cell_.ascent; }
  unsigned code_page() const override { return code_page_; }

  std::string ToUtf8(std::string_view narrow_text) const override {
    return DecodeNarrowText(narrow_text, code_page_);
  }

 protected:
  SIZE MeasureStretched(std::string_view narrow_text, double stretch) const override {
    const AdvanceTable& table = TableFor(stretch);
    std::int64_t width = 0;
    for (char32_t code_point : Utf8CodePoints(ToUtf8(narrow_text))) {
      width += table.Advance(GlyphIndex(code_point));
    }
    if (&table != at_em_.get()) width = std::llround(static_cast<double>(width) / stretch);
    const std::int64_t most = std::numeric_limits<LONG>::max();
    return SIZE{static_cast<LONG>(std::min(width, most)), cell_.height()};
  }

  void DrawStretched(cairo_t* cr, int x, int y, std::string_view narrow_text,
                     TextLayout layout) const override {
    const AdvanceTable& table = TableFor(layout.stretch);
    const bool at_em = &table == at_em_.get();
    // Drawn pixels per device pixel across.
    const double across = at_em ? 1.0 : 1.0 / layout.stretch;
    std::vector<cairo_glyph_t> glyphs;
    std::int64_t advance = 0;  // device pixels
    for (char32_t code_point : Utf8CodePoints(ToUtf8(narrow_text))) {
      const FT_UInt glyph = GlyphIndex(code_point);
      glyphs.push_back(cairo_glyph_t{glyph, static_cast<double>(advance) * across,
                                     static_cast<double>(y) + cell_.ascent});
      advance += table.Advance(glyph);
    }
    if (glyphs.empty()) return;
    const double start =
        at_em ? static_cast<double>(
                    x - static_cast<std::int64_t>(static_cast<double>(advance) * layout.align))
              : x - static_cast<double>(advance) * across * layout.align;
    for (cairo_glyph_t& g : glyphs) g.x += start;
    cairo_save(cr);
    cairo_set_font_face(cr, cairo_face_.get());
    // On the device: table.x_ppem() pixels per em across, the em down.
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, table.x_ppem() * across, cell_.em);
    cairo_set_font_matrix(cr, &size);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_restore(cr);
  }

 private:
  FT_UInt GlyphIndex(char32_t code_point) const {
    return FT_Get_Char_Index(at_em_->face(), static_cast<FT_ULong>(code_point));
  }

  // The advances for `stretch`, made on first use; those at the em when no other can be made.
  const AdvanceTable& TableFor(double stretch) const {
    const int x_ppem = PpemAcross(cell_.em, exact_em_, stretch);
    if (x_ppem == cell_.em) return *at_em_;
    const std::lock_guard<std::mutex> lock(mutex_);
    auto found = stretched_.find(x_ppem);
    if (found == stretched_.end()) {
      found =
          stretched_.emplace(x_ppem, AdvanceTable::Make(LoadFace(file_), x_ppem, cell_.em)).first;
    }
    return found->second ? *found->second : *at_em_;
  }

  CairoFontFaceHandle cairo_face_;  // drawing only
  FontFile file_;
  std::unique_ptr<AdvanceTable> at_em_;
  FontCell cell_;
  double exact_em_;
  unsigned code_page_;
  mutable std::mutex mutex_;
  mutable std::map<int, std::unique_ptr<AdvanceTable>> stretched_;  // by pixels per em across
};

}  // namespace

std::shared_ptr<const RealizedFont> MakeFreeTypeFont(const FontFile& file, LONG lf_height,
                                                     unsigned code_page) {
  std::unique_ptr<FaceOwner> measuring = LoadFace(file);
  std::unique_ptr<FaceOwner> drawing = LoadFace(file);
  if (!measuring || !drawing) return nullptr;
  const FaceUnits units = UnitsOf(measuring->face.get());
  const FontCell cell = CellForHeight(lf_height, units);
  std::unique_ptr<AdvanceTable> at_em = AdvanceTable::Make(std::move(measuring), cell.em, cell.em);
  if (!at_em) return nullptr;
  CairoFontFaceHandle cairo_face = MakeCairoFace(std::move(drawing));
  if (!cairo_face) return nullptr;
  return std::make_shared<FreeTypeFont>(std::move(cairo_face), file, std::move(at_em), cell,
                                        ExactEmForHeight(lf_height, units), code_page);
}

}  // namespace plat::posix
