#include "platform/posix/gdi32/font/freetype_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include <hb.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/utf8.h"
#include "platform/posix/gdi32/font/font_cell.h"
#include "platform/posix/gdi32/font/font_file_bytes.h"
#include "platform/posix/gdi32/font/font_file_stream.h"
#include "platform/posix/gdi32/font/font_handles.h"
#include "platform/posix/gdi32/font/freetype_library.h"
#include "platform/posix/gdi32/font/harfbuzz_library.h"
#include "platform/posix/gdi32/font/ink_glyph.h"
#include "platform/posix/gdi32/font/text_runs.h"
#include "platform/posix/gdi32/narrow_text_decoding.h"

namespace plat::posix {
namespace {

// The glyphs are hinted as GDI hints them for its advance widths.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT;

// What a FreeType face needs alive: its library and the stream it reads its file through. Owned
// by the cairo font face made from it, which may outlive the font (cairo keeps recently used
// fonts).
struct FaceOwner {
  FreeTypeLibrary library;
  std::string path;  // the font file, for HarfBuzz, which reads it whole
  std::unique_ptr<FontStream> stream;
  FtFaceHandle face;
};

const cairo_user_data_key_t kFaceOwnerKey{};

// cairo's drawing state saved for a scope and restored at its end, however it ends (a call that
// throws leaves the context as it found it).
class CairoSaved {
 public:
  explicit CairoSaved(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  ~CairoSaved() { cairo_restore(cr_); }
  CairoSaved(const CairoSaved&) = delete;
  CairoSaved& operator=(const CairoSaved&) = delete;

 private:
  cairo_t* cr_;
};

std::unique_ptr<FaceOwner> LoadFace(const FontFile& file) {
  auto owner = std::make_unique<FaceOwner>();
  owner->library = SharedFreeTypeLibrary();
  owner->path = file.path;
  owner->stream = MakeFontStream(OpenFontFileAt(file.path));
  if (!owner->library || !owner->stream) return nullptr;
  FT_Face face = nullptr;
  if (OpenStreamFace(owner->library.get(), *owner->stream, file.index, &face) != 0) {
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
    return std::unique_ptr<AdvanceTable>(new AdvanceTable(std::move(owner), x_ppem, em));
  }

  int x_ppem() const { return x_ppem_; }
  FT_Face face() const { return owner_->face.get(); }

  int Advance(FT_UInt glyph) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return AdvanceHeld(glyph);
  }
  int AdvanceHeld(FT_UInt glyph) const {
    auto found = advances_.find(glyph);
    if (found != advances_.end()) return found->second;
    int advance = 0;
    if (FT_Load_Glyph(face(), glyph, kLoadFlags) == 0) {
      advance = static_cast<int>((face()->glyph->advance.x + 32) >> 6);
    }
    advances_.emplace(glyph, advance);
    return advance;
  }

  // The glyph as cairo draws it on a bilevel page at this size (ink_glyph.h), rendered once;
  // null when cairo does not draw it so. It stays as long as the table.
  const InkGlyph* Ink(FT_UInt glyph) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto found = ink_.find(glyph);
    if (found == ink_.end()) {
      if (!ink_face_ && !(ink_face_ = MakeInkFace())) return nullptr;
      found = ink_.emplace(glyph, RenderInkGlyph(ink_face_->face.get(), glyph)).first;
    }
    return found->second ? &*found->second : nullptr;
  }

  // [start, start + length) of `text` shaped at this size (text_runs.h), each glyph advancing by
  // its hinted advance (Advance) as GDI's placement does, HarfBuzz's own tables giving the rest.
  std::vector<ShapedGlyph> Shape(std::u32string_view text, std::size_t start, std::size_t length,
                                 bool right_to_left, bool kern) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!shaper_) shaper_ = MakeShaper();
    if (shaper_) return ShapeRun(shaper_.get(), text, start, length, right_to_left, kern);
    // Without HarfBuzz: one glyph per character from the character map, in visual order.
    std::vector<ShapedGlyph> glyphs;
    for (std::size_t i = start; i < start + length; ++i) {
      const FT_UInt glyph = FT_Get_Char_Index(face(), static_cast<FT_ULong>(text[i]));
      glyphs.push_back(ShapedGlyph{glyph, static_cast<std::uint32_t>(i),
                                   static_cast<double>(AdvanceHeld(glyph)), 0, 0});
    }
    if (right_to_left) std::reverse(glyphs.begin(), glyphs.end());
    return glyphs;
  }

 private:
  struct ShaperRelease {
    void operator()(hb_font_t* font) const { LoadHarfBuzz()->font_destroy(font); }
  };

  AdvanceTable(std::unique_ptr<FaceOwner> owner, int x_ppem, int em)
      : owner_(std::move(owner)), x_ppem_(x_ppem), em_(em) {}

  // A face of its own for the glyphs drawn into a bilevel page, at this table's size. A
  // TrueType face runs its font's size program again whenever a glyph is loaded for another
  // target than the one before, and the advances are loaded for the normal target, the ink for
  // the monochrome one: on one face the two would take turns, each turn a run of that program.
  std::unique_ptr<FaceOwner> MakeInkFace() const {
    std::unique_ptr<FaceOwner> ink =
        LoadFace(FontFile{owner_->path, static_cast<int>(owner_->face->face_index)});
    if (!ink || FT_Set_Pixel_Sizes(ink->face.get(), static_cast<FT_UInt>(x_ppem_),
                                   static_cast<FT_UInt>(em_)) != 0) {
      return nullptr;
    }
    return ink;
  }

  // HarfBuzz's font over the face's bytes at this size, its advances this table's (in 26.6).
  // HarfBuzz reads the font file itself: the FreeType it links is not the one the face is of.
  std::unique_ptr<hb_font_t, ShaperRelease> MakeShaper() const {
    const HarfBuzz* hb = LoadHarfBuzz();
    if (hb == nullptr) return nullptr;
    if (!bytes_) bytes_ = FontFileBytes(owner_->path);
    if (!bytes_) return nullptr;
    hb_blob_t* blob = hb->blob_create(bytes_->data(), static_cast<unsigned>(bytes_->size()),
                                      HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb->face_create(blob, static_cast<unsigned>(owner_->face->face_index));
    hb->blob_destroy(blob);
    hb_font_t* parent = hb->font_create(face);
    hb->face_destroy(face);
    hb->font_set_scale(parent, x_ppem_ * 64,
                       static_cast<int>(owner_->face->size->metrics.y_ppem) * 64);
    std::unique_ptr<hb_font_t, ShaperRelease> font(hb->font_create_sub_font(parent));
    hb->font_destroy(parent);
    hb_font_funcs_t* funcs = hb->font_funcs_create();
    hb->font_funcs_set_glyph_h_advance_func(
        funcs,
        [](hb_font_t*, void* table, hb_codepoint_t glyph, void*) -> hb_position_t {
          return static_cast<const AdvanceTable*>(table)->AdvanceHeld(glyph) * 64;
        },
        nullptr, nullptr);
    hb->font_funcs_make_immutable(funcs);
    hb->font_set_funcs(font.get(), funcs, const_cast<AdvanceTable*>(this), nullptr);
    hb->font_funcs_destroy(funcs);
    return font;
  }

  std::unique_ptr<FaceOwner> owner_;
  int x_ppem_;
  int em_;
  mutable std::mutex mutex_;
  mutable std::unordered_map<FT_UInt, int> advances_;
  mutable std::unordered_map<FT_UInt, std::optional<InkGlyph>> ink_;
  mutable std::unique_ptr<FaceOwner> ink_face_;  // made on first use (MakeInkFace)
  // The whole font file for HarfBuzz, read when the shaper is made, which reads it; so it goes
  // before the shaper.
  mutable std::shared_ptr<const std::string> bytes_;
  // Made on first use; it reads bytes_, so it goes first.
  mutable std::unique_ptr<hb_font_t, ShaperRelease> shaper_;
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
//
// Text that needs shaping or holds a character the face lacks is laid out as text_runs.h says,
// each character that the face lacks in the face fontconfig finds for it (MatchFontFileWith), at
// the same em and on the same baseline; a character no face has is the face's missing-glyph box.
class FreeTypeFont final : public RealizedFont {
 public:
  FreeTypeFont(FontFile file, std::unique_ptr<AdvanceTable> at_em, FontCell cell, double exact_em,
               FontRequest request)
      : file_(std::move(file)),
        at_em_(std::move(at_em)),
        cell_(cell),
        exact_em_(exact_em),
        code_page_(request.code_page),
        request_(std::move(request)) {}

  int height() const override { return cell_.height(); }
  int ascent() const override { return cell_.ascent; }
  unsigned code_page() const override { return code_page_; }

  std::string ToUtf8(std::string_view narrow_text) const override {
    return DecodeNarrowText(narrow_text, code_page_);
  }

 protected:
  SIZE MeasureStretched(std::string_view narrow_text, double stretch) const override {
    const AdvanceTable& table = TableFor(stretch);
    const std::u32string text = Utf8CodePoints(ToUtf8(narrow_text));
    std::int64_t width = 0;
    if (NeedsLayout(text)) {
      width = std::llround(Shaped(text, stretch).advance);
    } else {
      for (char32_t code_point : text) width += table.Advance(GlyphIndex(code_point));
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
    const std::u32string text = Utf8CodePoints(ToUtf8(narrow_text));
    if (NeedsLayout(text)) {
      DrawShaped(cr, x, y, text, Shaped(text, layout.stretch), layout, at_em, across);
      return;
    }
    std::vector<cairo_glyph_t> glyphs;
    std::int64_t advance = 0;  // device pixels
    for (char32_t code_point : text) {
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
    const CairoSaved saved(cr);
    cairo_set_font_face(cr, CairoFace());
    // On the device: table.x_ppem() pixels per em across, the em down.
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, table.x_ppem() * across, cell_.em);
    cairo_set_font_matrix(cr, &size);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  }

  bool DrawInkGlyphs(const InkBits& page, int x, int y, std::string_view narrow_text,
                     TextLayout layout) const override {
    // Only text that DrawStretched draws at the em, each glyph at a whole pixel: no stretch
    // across, nothing shaped or drawn from another face.
    const AdvanceTable& table = TableFor(layout.stretch);
    if (&table != at_em_.get()) return false;
    const std::u32string text = Utf8CodePoints(ToUtf8(narrow_text));
    if (NeedsLayout(text)) return false;
    struct Placed {
      const InkGlyph* glyph;
      std::int64_t x;
    };
    std::vector<Placed> glyphs;
    glyphs.reserve(text.size());
    std::int64_t advance = 0;
    for (char32_t code_point : text) {
      const FT_UInt glyph = GlyphIndex(code_point);
      const InkGlyph* ink = table.Ink(glyph);
      if (ink == nullptr) return false;
      glyphs.push_back(Placed{ink, advance});
      advance += table.Advance(glyph);
    }
    const std::int64_t start =
        x - static_cast<std::int64_t>(static_cast<double>(advance) * layout.align);
    // cairo takes glyph positions in 24.8 fixed point: text reaching that far keeps to cairo.
    constexpr std::int64_t kFar = std::int64_t{1} << 22;
    if (start < -kFar || start + advance > kFar) return false;
    const std::int64_t baseline = std::int64_t{y} + cell_.ascent;
    for (const Placed& g : glyphs) PutInkGlyph(page, *g.glyph, start + g.x, baseline);
    return true;
  }

 private:
  // A glyph of a laid-out line: its face, and where it lies in pixels of the size the line was
  // shaped at, from the line's start and up from the baseline.
  struct PlacedGlyph {
    FT_UInt glyph;
    std::uint32_t cluster;  // the text's index of its first character
    double x;
    double up;
  };
  // The glyphs of text[start, start + length), shaped in one face.
  struct ShapedPiece {
    const FreeTypeFont* font;
    std::size_t start;
    std::size_t length;
    bool right_to_left;
    std::vector<PlacedGlyph> glyphs;  // left to right
  };
  struct ShapedLine {
    std::vector<ShapedPiece> pieces;  // left to right
    double advance = 0;
  };

  FT_UInt GlyphIndex(char32_t code_point) const {
    return FT_Get_Char_Index(at_em_->face(), static_cast<FT_ULong>(code_point));
  }

  bool Has(char32_t c) const { return GlyphIndex(c) != 0; }

  // Control characters stay the face's own (its missing-glyph box), as GDI draws them.
  bool NeedsLayout(std::u32string_view text) const {
    return std::any_of(text.begin(), text.end(),
                       [&](char32_t c) { return NeedsShaping(c) || (c >= 0x20 && !Has(c)); });
  }

  // The face each character is drawn in: this one where it has the character, else the face
  // found for it; a mark, joiner or variation selector stays in the face of the character before
  // it where that face has it, or has no face of its own.
  std::vector<const FreeTypeFont*> FacesFor(std::u32string_view text) const {
    std::vector<const FreeTypeFont*> faces(text.size(), this);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char32_t c = text[i];
      const bool joins = i > 0 && JoinsPrevious(c);
      if (joins && faces[i - 1]->Has(c)) {
        faces[i] = faces[i - 1];
      } else if (c < 0x20 || Has(c)) {
        faces[i] = this;
      } else {
        faces[i] = joins ? faces[i - 1] : FallbackFor(c);
      }
    }
    return faces;
  }

  // The face found for `c`, which this face lacks; this face when no face has it.
  const FreeTypeFont* FallbackFor(char32_t c) const {
    const std::lock_guard<std::mutex> lock(fallback_mutex_);
    for (const auto& font : fallbacks_) {
      if (font->Has(c)) return font.get();
    }
    if (missing_.contains(c)) return this;
    if (const std::optional<FontFile> file = MatchFontFileWith(request_, c, ScriptLanguage(c))) {
      std::shared_ptr<const FreeTypeFont> font = MakeAtEm(*file);
      if (font && font->Has(c)) {
        fallbacks_.push_back(font);
        return font.get();
      }
    }
    missing_.insert(c);
    return this;
  }

  // The font of `file` at this font's em (and exact em), for characters this face lacks.
  std::shared_ptr<const FreeTypeFont> MakeAtEm(const FontFile& file) const;

  // `text` laid out: its direction runs in visual order, each run's pieces of one face shaped.
  ShapedLine Shaped(std::u32string_view text, double stretch) const {
    const std::vector<const FreeTypeFont*> faces = FacesFor(text);
    ShapedLine line;
    for (const DirectionRun& run : VisualRuns(text)) {
      std::vector<std::pair<std::size_t, std::size_t>> pieces;  // start, length
      for (std::size_t i = run.start; i < run.start + run.length; ++i) {
        if (i == run.start || faces[i] != faces[i - 1]) pieces.emplace_back(i, 0);
        ++pieces.back().second;
      }
      if (run.right_to_left) std::reverse(pieces.begin(), pieces.end());
      for (const auto& [start, length] : pieces) {
        const FreeTypeFont* face = faces[start];
        const bool kern = NeedsShaping(text.substr(start, length));
        ShapedPiece& piece =
            line.pieces.emplace_back(ShapedPiece{face, start, length, run.right_to_left, {}});
        for (const ShapedGlyph& g :
             face->TableFor(stretch).Shape(text, start, length, run.right_to_left, kern)) {
          piece.glyphs.push_back(
              PlacedGlyph{g.glyph, g.cluster, line.advance + g.x_offset, g.y_offset});
          line.advance += g.x_advance;
        }
      }
    }
    return line;
  }

  // Draws the shaped line with the text each glyph shows (cairo_show_text_glyphs), so that a
  // page that keeps text (PDF) gives back the characters, not the glyphs' forms.
  void DrawShaped(cairo_t* cr, int x, int y, std::u32string_view text, const ShapedLine& line,
                  TextLayout layout, bool at_em, double across) const {
    const auto advance = static_cast<double>(std::llround(line.advance));
    const double start =
        at_em ? static_cast<double>(x - static_cast<std::int64_t>(advance * layout.align))
              : x - line.advance * across * layout.align;
    const double baseline = static_cast<double>(y) + cell_.ascent;
    const CairoSaved saved(cr);
    std::vector<cairo_glyph_t> glyphs;
    for (const ShapedPiece& piece : line.pieces) {
      if (piece.glyphs.empty()) continue;
      glyphs.clear();
      for (const PlacedGlyph& g : piece.glyphs) {
        glyphs.push_back(cairo_glyph_t{g.glyph, start + g.x * across, baseline - g.up});
      }
      const FreeTypeFont* face = piece.font;
      cairo_set_font_face(cr, face->CairoFace());
      cairo_matrix_t size;
      cairo_matrix_init_scale(&size, face->TableFor(layout.stretch).x_ppem() * across,
                              face->cell_.em);
      cairo_set_font_matrix(cr, &size);
      ShowPiece(cr, text, piece, glyphs);
    }
  }

  // The glyphs of `piece` with its text, cluster by cluster; without the text where the
  // clusters are out of order (which HarfBuzz's default cluster level never gives).
  static void ShowPiece(cairo_t* cr, std::u32string_view text, const ShapedPiece& piece,
                        const std::vector<cairo_glyph_t>& glyphs) {
    const std::size_t count = piece.glyphs.size();
    // In the text's order: left to right, or from the right for a right-to-left piece.
    const auto at = [&](std::size_t k) -> const PlacedGlyph& {
      return piece.glyphs[piece.right_to_left ? count - 1 - k : k];
    };
    const std::size_t end = piece.start + piece.length;
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;
    bool ordered = at(0).cluster == piece.start;
    for (std::size_t k = 0; k < count && ordered;) {
      const std::uint32_t cluster = at(k).cluster;
      std::size_t next = k;
      while (next < count && at(next).cluster == cluster) ++next;
      const std::size_t until = next < count ? at(next).cluster : end;
      ordered = until > cluster && until <= end;
      if (!ordered) break;
      const std::size_t before = utf8.size();
      for (std::size_t i = cluster; i < until; ++i) base::AppendUtf8(text[i], utf8);
      clusters.push_back(
          cairo_text_cluster_t{static_cast<int>(utf8.size() - before), static_cast<int>(next - k)});
      k = next;
    }
    if (!ordered) {
      cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
      return;
    }
    cairo_show_text_glyphs(
        cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
        static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
        piece.right_to_left ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t{});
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

  // cairo's face of the font, made when cairo first draws with it (text written into a bilevel
  // page's bits never needs one); one that cannot be made throws, as an allocation that fails,
  // so the call that draws fails instead of leaving its text out.
  cairo_font_face_t* CairoFace() const {
    const std::lock_guard<std::mutex> lock(cairo_face_mutex_);
    if (!cairo_face_) {
      std::unique_ptr<FaceOwner> drawing = LoadFace(file_);
      if (drawing) cairo_face_ = MakeCairoFace(std::move(drawing));
      if (!cairo_face_) throw std::bad_alloc();
    }
    return cairo_face_.get();
  }

  mutable std::mutex cairo_face_mutex_;
  mutable CairoFontFaceHandle cairo_face_;  // drawing only (CairoFace)
  FontFile file_;
  std::unique_ptr<AdvanceTable> at_em_;
  FontCell cell_;
  double exact_em_;
  unsigned code_page_;
  FontRequest request_;
  mutable std::mutex mutex_;
  mutable std::map<int, std::unique_ptr<AdvanceTable>> stretched_;  // by pixels per em across
  mutable std::mutex fallback_mutex_;
  mutable std::vector<std::shared_ptr<const FreeTypeFont>> fallbacks_;  // in the order found
  mutable std::set<char32_t> missing_;                                  // in no face
};

// The font of `file` for `lf_height`; its exact em `exact_em` when above 0.
std::shared_ptr<const FreeTypeFont> MakeFont(const FontFile& file, LONG lf_height,
                                             const FontRequest& request, double exact_em) {
  std::unique_ptr<FaceOwner> measuring = LoadFace(file);
  if (!measuring) return nullptr;
  const FaceUnits units = UnitsOf(measuring->face.get());
  const FontCell cell = CellForHeight(lf_height, units);
  std::unique_ptr<AdvanceTable> at_em = AdvanceTable::Make(std::move(measuring), cell.em, cell.em);
  if (!at_em) return nullptr;
  return std::make_shared<FreeTypeFont>(
      file, std::move(at_em), cell, exact_em > 0 ? exact_em : ExactEmForHeight(lf_height, units),
      request);
}

std::shared_ptr<const FreeTypeFont> FreeTypeFont::MakeAtEm(const FontFile& file) const {
  return MakeFont(file, -static_cast<LONG>(cell_.em), request_, exact_em_);
}

}  // namespace

std::shared_ptr<const RealizedFont> MakeFreeTypeFont(const FontFile& file, LONG lf_height,
                                                     const FontRequest& request) {
  return MakeFont(file, lf_height, request, 0);
}

}  // namespace plat::posix
