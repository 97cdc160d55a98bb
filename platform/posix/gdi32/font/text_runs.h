// How a line of text is laid out as Windows' TextOut lays it out once it holds complex script
// (Uniscribe's way): split into runs of one direction by the Unicode bidirectional algorithm
// (GNU FriBidi) on a line of left-to-right base direction, as TextOut's without ETO_RTLREADING,
// the runs in visual order, and each piece of a run in one face shaped by HarfBuzz (joining,
// reordering, clusters and stacked marks). Text of simple scripts only (Latin, Greek, Cyrillic,
// CJK and the like, no marks, nothing right to left) needs none of it: GDI draws it glyph by
// glyph from the character map, and so does the font (freetype_font.h).
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_TEXT_RUNS_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_TEXT_RUNS_H_

#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace plat::posix {

// Whether `c` takes shaping or reordering: a character of a script with a shaping engine of its
// own (Arabic, Hebrew, the Indic scripts, Thai, Lao, Tibetan, Khmer, Myanmar ...), a combining
// mark, a joiner or direction mark, or a character of right-to-left direction.
bool NeedsShaping(char32_t c);
bool NeedsShaping(std::u32string_view text);

// Whether `c` belongs to the character before it when a face is chosen for it (a combining mark,
// a joiner, a variation selector).
bool JoinsPrevious(char32_t c);

// The fontconfig language whose faces cover `c`'s script best ("ar", "he", "hi", "th" ...);
// nullptr for a script without one or for characters common to every script.
const char* ScriptLanguage(char32_t c);

// A run of one direction: [start, start + length) of the text, in logical order.
struct DirectionRun {
  std::size_t start = 0;
  std::size_t length = 0;
  bool right_to_left = false;
};

// The direction runs of `text` (one line, base direction left to right), in visual order, left
// to right. Numbers inside a right-to-left run are runs of their own, left to right.
std::vector<DirectionRun> VisualRuns(std::u32string_view text);

// A glyph as HarfBuzz places it, in pixels of the font's size.
struct ShapedGlyph {
  std::uint32_t glyph = 0;
  std::uint32_t cluster = 0;  // index in the text of the first character it shows
  double x_advance = 0;
  double x_offset = 0;
  double y_offset = 0;  // up
};

// [start, start + length) of `text` shaped with `font` in its direction (the rest of the text is
// context, for joining), the glyphs in visual order, left to right. `kern`: whether the face's
// kerning applies (GDI does not kern text that needs no shaping).
std::vector<ShapedGlyph> ShapeRun(hb_font_t* font, std::u32string_view text, std::size_t start,
                                  std::size_t length, bool right_to_left, bool kern);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_TEXT_RUNS_H_
