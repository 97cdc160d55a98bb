#include "platform/posix/gdi32/font/text_runs.h"

#include <fribidi.h>

#include <algorithm>
#include <memory>

namespace plat::posix {
namespace {

// HarfBuzz's positions are in 26.6 fixed point of the font's pixel size.
constexpr double kPositionUnits = 64;

hb_unicode_funcs_t* Unicode() { return hb_unicode_funcs_get_default(); }

// Scripts whose text GDI draws one glyph per character, from the character map.
bool IsSimpleScript(hb_script_t script) {
  switch (script) {
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_UNKNOWN:
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_ARMENIAN:
    case HB_SCRIPT_GEORGIAN:
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_BOPOMOFO:
    case HB_SCRIPT_HANGUL:
    case HB_SCRIPT_YI:
    case HB_SCRIPT_ETHIOPIC:
    case HB_SCRIPT_CHEROKEE:
    case HB_SCRIPT_CANADIAN_SYLLABICS:
    case HB_SCRIPT_RUNIC:
    case HB_SCRIPT_OGHAM:
      return true;
    default:
      return false;
  }
}

bool IsMark(hb_unicode_general_category_t category) {
  return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

struct ScriptLanguageEntry {
  hb_script_t script;
  const char* language;
};

constexpr ScriptLanguageEntry kScriptLanguages[] = {
    {HB_SCRIPT_ARABIC, "ar"},      {HB_SCRIPT_HEBREW, "he"},    {HB_SCRIPT_DEVANAGARI, "hi"},
    {HB_SCRIPT_BENGALI, "bn"},     {HB_SCRIPT_GURMUKHI, "pa"},  {HB_SCRIPT_GUJARATI, "gu"},
    {HB_SCRIPT_ORIYA, "or"},       {HB_SCRIPT_TAMIL, "ta"},     {HB_SCRIPT_TELUGU, "te"},
    {HB_SCRIPT_KANNADA, "kn"},     {HB_SCRIPT_MALAYALAM, "ml"}, {HB_SCRIPT_SINHALA, "si"},
    {HB_SCRIPT_THAI, "th"},        {HB_SCRIPT_LAO, "lo"},       {HB_SCRIPT_TIBETAN, "bo"},
    {HB_SCRIPT_MYANMAR, "my"},     {HB_SCRIPT_KHMER, "km"},     {HB_SCRIPT_SYRIAC, "syr"},
    {HB_SCRIPT_THAANA, "dv"},      {HB_SCRIPT_ARMENIAN, "hy"},  {HB_SCRIPT_GEORGIAN, "ka"},
    {HB_SCRIPT_ETHIOPIC, "am"},    {HB_SCRIPT_HANGUL, "ko"},    {HB_SCRIPT_HIRAGANA, "ja"},
    {HB_SCRIPT_KATAKANA, "ja"},    {HB_SCRIPT_GREEK, "el"},     {HB_SCRIPT_CYRILLIC, "ru"},
    {HB_SCRIPT_BOPOMOFO, "zh-tw"}, {HB_SCRIPT_MONGOLIAN, "mn"}, {HB_SCRIPT_CHEROKEE, "chr"},
};

struct BufferRelease {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

}  // namespace

bool NeedsShaping(char32_t c) {
  if (c < 0x0300) return false;  // Latin-1 and the Latin extensions: no marks, left to right
  const hb_unicode_general_category_t category = hb_unicode_general_category(Unicode(), c);
  if (IsMark(category)) return true;
  // Joiners, direction marks and embeddings; the soft hyphen is drawn as a glyph of its own.
  if (category == HB_UNICODE_GENERAL_CATEGORY_FORMAT && c != 0x00AD) return true;
  const FriBidiCharType type = fribidi_get_bidi_type(c);
  if (FRIBIDI_IS_RTL(type) || FRIBIDI_IS_ARABIC(type) || FRIBIDI_IS_EXPLICIT(type) ||
      FRIBIDI_IS_ISOLATE(type)) {
    return true;
  }
  return !IsSimpleScript(hb_unicode_script(Unicode(), c));
}

bool NeedsShaping(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(), [](char32_t c) { return NeedsShaping(c); });
}

bool JoinsPrevious(char32_t c) {
  if (c == 0x200C || c == 0x200D) return true;  // zero-width non-joiner and joiner
  if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF)) return true;
  return IsMark(hb_unicode_general_category(Unicode(), c));
}

const char* ScriptLanguage(char32_t c) {
  const hb_script_t script = hb_unicode_script(Unicode(), c);
  for (const ScriptLanguageEntry& entry : kScriptLanguages) {
    if (entry.script == script) return entry.language;
  }
  return nullptr;
}

std::vector<DirectionRun> VisualRuns(std::u32string_view text) {
  std::vector<DirectionRun> runs;
  if (text.empty()) return runs;
  const auto n = static_cast<FriBidiStrIndex>(text.size());
  std::vector<FriBidiChar> chars(text.begin(), text.end());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  FriBidiParType base = FRIBIDI_PAR_LTR;
  // Both give the highest level plus one, 0 when they fail (out of memory): then one run.
  const bool resolved =
      fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) !=
          0 &&
      // Rule L1 (blanks at the end of the line back to the base level).
      fribidi_reorder_line(0, types.data(), n, 0, base, levels.data(), nullptr, nullptr) != 0;
  if (!resolved) std::fill(levels.begin(), levels.end(), FriBidiLevel{0});

  std::vector<FriBidiLevel> run_levels;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 0 || levels[i] != levels[i - 1]) {
      runs.push_back(DirectionRun{i, 0, (levels[i] & 1) != 0});
      run_levels.push_back(levels[i]);
    }
    ++runs.back().length;
  }
  // Rule L2: from the highest level down to the lowest odd one, every sequence of runs at that
  // level or above is reversed.
  const FriBidiLevel highest = *std::max_element(run_levels.begin(), run_levels.end());
  FriBidiLevel lowest_odd = highest + 1;
  for (const FriBidiLevel level : run_levels) {
    if ((level & 1) != 0) lowest_odd = std::min(lowest_odd, level);
  }
  for (int level = highest; level >= static_cast<int>(lowest_odd); --level) {
    for (std::size_t i = 0; i < runs.size();) {
      if (run_levels[i] < level) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < runs.size() && run_levels[end] >= level) ++end;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                   runs.begin() + static_cast<std::ptrdiff_t>(end));
      std::reverse(run_levels.begin() + static_cast<std::ptrdiff_t>(i),
                   run_levels.begin() + static_cast<std::ptrdiff_t>(end));
      i = end;
    }
  }
  return runs;
}

std::vector<ShapedGlyph> ShapeRun(hb_font_t* font, std::u32string_view text, std::size_t start,
                                  std::size_t length, bool right_to_left, bool kern) {
  std::vector<ShapedGlyph> shaped;
  const std::unique_ptr<hb_buffer_t, BufferRelease> buffer(hb_buffer_create());
  static_assert(sizeof(char32_t) == sizeof(std::uint32_t));
  hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const std::uint32_t*>(text.data()),
                      static_cast<int>(text.size()), static_cast<unsigned>(start),
                      static_cast<int>(length));
  hb_buffer_set_direction(buffer.get(), right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer.get());
  const hb_feature_t no_kerning{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START,
                                HB_FEATURE_GLOBAL_END};
  hb_shape(font, buffer.get(), kern ? nullptr : &no_kerning, kern ? 0 : 1);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
  shaped.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    shaped.push_back(ShapedGlyph{
        infos[i].codepoint, infos[i].cluster, positions[i].x_advance / kPositionUnits,
        positions[i].x_offset / kPositionUnits, positions[i].y_offset / kPositionUnits});
  }
  return shaped;
}

}  // namespace plat::posix
