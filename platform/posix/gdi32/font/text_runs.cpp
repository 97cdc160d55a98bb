#include "platform/posix/gdi32/font/text_runs.h"

#include <fribidi.h>

#include <algorithm>
#include <memory>

#include "platform/posix/gdi32/font/harfbuzz_library.h"

namespace plat::posix {
namespace {

// HarfBuzz's positions are in 26.6 fixed point of the font's pixel size.
constexpr double kPositionUnits = 64;

struct Range {
  char32_t first;
  char32_t last;
};

// The blocks of the scripts that have a shaping engine of their own (Uniscribe's complex
// scripts): Hebrew to Arabic Extended-A, the Indic scripts to Sinhala, Thai, Lao, Tibetan,
// Myanmar, Hangul Jamo, the Philippine scripts to Mongolian, Limbu to the Sundanese Supplement,
// the Vedic Extensions, Syloti Nagri to Meetei Mayek (but Yi's and Lisu's blocks), the Hebrew and
// Arabic presentation forms, and the right-to-left and Indic blocks of the supplementary plane.
constexpr Range kComplexBlocks[] = {
    {0x0590, 0x08FF},   {0x0900, 0x0DFF},   {0x0E00, 0x0FFF},   {0x1000, 0x109F}, {0x1100, 0x11FF},
    {0x1700, 0x18AF},   {0x1900, 0x1CCF},   {0x1CD0, 0x1CFF},   {0xA800, 0xA82F}, {0xA840, 0xA8FF},
    {0xA900, 0xAAFF},   {0xABC0, 0xABFF},   {0xD7B0, 0xD7FF},   {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFE},
    {0x10800, 0x10FFF}, {0x11000, 0x11FFF}, {0x1E800, 0x1EFFF},
};

bool InComplexBlock(char32_t c) {
  for (const Range& range : kComplexBlocks) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

struct BlockLanguage {
  Range block;
  const char* language;
};

// The fontconfig language whose faces cover a block's script.
constexpr BlockLanguage kBlockLanguages[] = {
    {{0x0370, 0x03FF}, "el"}, {{0x0400, 0x052F}, "ru"}, {{0x0530, 0x058F}, "hy"},
    {{0x0590, 0x05FF}, "he"}, {{0x0600, 0x06FF}, "ar"}, {{0x0700, 0x074F}, "syr"},
    {{0x0750, 0x077F}, "ar"}, {{0x0780, 0x07BF}, "dv"}, {{0x08A0, 0x08FF}, "ar"},
    {{0x0900, 0x097F}, "hi"}, {{0x0980, 0x09FF}, "bn"}, {{0x0A00, 0x0A7F}, "pa"},
    {{0x0A80, 0x0AFF}, "gu"}, {{0x0B00, 0x0B7F}, "or"}, {{0x0B80, 0x0BFF}, "ta"},
    {{0x0C00, 0x0C7F}, "te"}, {{0x0C80, 0x0CFF}, "kn"}, {{0x0D00, 0x0D7F}, "ml"},
    {{0x0D80, 0x0DFF}, "si"}, {{0x0E00, 0x0E7F}, "th"}, {{0x0E80, 0x0EFF}, "lo"},
    {{0x0F00, 0x0FFF}, "bo"}, {{0x1000, 0x109F}, "my"}, {{0x10A0, 0x10FF}, "ka"},
    {{0x1100, 0x11FF}, "ko"}, {{0x1200, 0x139F}, "am"}, {{0x1780, 0x17FF}, "km"},
    {{0x1800, 0x18AF}, "mn"}, {{0x3040, 0x30FF}, "ja"}, {{0x3130, 0x318F}, "ko"},
    {{0xAC00, 0xD7FF}, "ko"}, {{0xFB1D, 0xFB4F}, "he"}, {{0xFB50, 0xFDFF}, "ar"},
    {{0xFE70, 0xFEFE}, "ar"},
};

}  // namespace

bool NeedsShaping(char32_t c) {
  if (c < 0x0300) return false;  // Latin-1 and the Latin extensions: no marks, left to right
  const FriBidiCharType type = fribidi_get_bidi_type(c);
  // Marks (non-spacing and enclosing, variation selectors among them), joiners and other
  // characters without a glyph of their own, direction marks and embeddings.
  if (type == FRIBIDI_TYPE_NSM || type == FRIBIDI_TYPE_BN) return true;
  if (FRIBIDI_IS_RTL(type) || FRIBIDI_IS_ARABIC(type) || FRIBIDI_IS_EXPLICIT(type) ||
      FRIBIDI_IS_ISOLATE(type) || c == 0x200E || c == 0x200F) {
    return true;
  }
  return InComplexBlock(c);
}

bool NeedsShaping(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(), [](char32_t c) { return NeedsShaping(c); });
}

bool JoinsPrevious(char32_t c) {
  if (c == 0x200C || c == 0x200D) return true;  // zero-width non-joiner and joiner
  return c >= 0x0300 && fribidi_get_bidi_type(c) == FRIBIDI_TYPE_NSM;
}

const char* ScriptLanguage(char32_t c) {
  for (const BlockLanguage& entry : kBlockLanguages) {
    if (c >= entry.block.first && c <= entry.block.last) return entry.language;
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
  const HarfBuzz* hb = LoadHarfBuzz();
  if (hb == nullptr || font == nullptr) return shaped;
  const auto release = [hb](hb_buffer_t* buffer) { hb->buffer_destroy(buffer); };
  const std::unique_ptr<hb_buffer_t, decltype(release)> buffer(hb->buffer_create(), release);
  static_assert(sizeof(char32_t) == sizeof(std::uint32_t));
  hb->buffer_add_utf32(buffer.get(), reinterpret_cast<const std::uint32_t*>(text.data()),
                       static_cast<int>(text.size()), static_cast<unsigned>(start),
                       static_cast<int>(length));
  hb->buffer_set_direction(buffer.get(), right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb->buffer_guess_segment_properties(buffer.get());
  const hb_feature_t no_kerning{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START,
                                HB_FEATURE_GLOBAL_END};
  hb->shape(font, buffer.get(), kern ? nullptr : &no_kerning, kern ? 0 : 1);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb->buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb->buffer_get_glyph_positions(buffer.get(), &count);
  shaped.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    shaped.push_back(ShapedGlyph{
        infos[i].codepoint, infos[i].cluster, positions[i].x_advance / kPositionUnits,
        positions[i].x_offset / kPositionUnits, positions[i].y_offset / kPositionUnits});
  }
  return shaped;
}

}  // namespace plat::posix
