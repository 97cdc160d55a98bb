#include "render/comment_wrapping.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "render/int32_arithmetic.h"

namespace mc {
namespace {

plat::SIZE Extent(plat::HDC dc, const char* text, std::int32_t length) {
  plat::SIZE size{};
  plat::GetTextExtentPoint32A(dc, text, length, &size);
  return size;
}

// The largest n in [least, most] for which `fits(n)` holds, found by halving; `fits` holds for
// every n up to its answer and for none past it. `least` when it holds for none above.
template <typename Fits>
std::size_t LongestFitting(std::size_t least, std::size_t most, const Fits& fits) {
  std::size_t good = least;
  std::size_t bad = most + 1;
  while (bad - good > 1) {
    const std::size_t middle = good + (bad - good) / 2;
    if (fits(middle)) {
      good = middle;
    } else {
      bad = middle;
    }
  }
  return good;
}

// A front end's text is UTF-8 (its page runs in code page 65001): `n` moved back to the start of
// the character it falls in, and on to the end of the first character when that is 0.
std::size_t CharacterStart(std::string_view text, std::size_t n) {
  const auto continues = [&](std::size_t i) {
    return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
  };
  while (n > 0 && continues(n)) --n;
  return n;
}
std::size_t FirstCharacterEnd(std::string_view text) {
  std::size_t n = text.empty() ? 0 : 1;
  while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return n;
}

// How much of `text` fits `room` pixels across in the selected font: all of it, else the
// longest start that fits, cut at its last blank when it has one, else between characters (at
// least one character, so that every line makes progress). The length is found by halving, and no
// start longer than `room` bytes is measured (no character the page prints is narrower than a
// pixel), so a line of any length costs a few measures of at most one line's text.
std::size_t FittingLength(plat::HDC dc, std::string_view text, std::int32_t room) {
  if (text.empty()) return 0;
  const std::size_t most = std::min(text.size(), static_cast<std::size_t>(std::max(room, 1)));
  const auto width = [&](std::size_t n) {
    return Extent(dc, text.data(), static_cast<std::int32_t>(n)).cx;
  };
  if (most == text.size() && width(most) <= room) return most;
  // At least the one character every line takes.
  std::size_t fits = CharacterStart(
      text, LongestFitting(1, most, [&](std::size_t n) { return width(n) <= room; }));
  if (fits == 0) fits = FirstCharacterEnd(text);
  const std::size_t blank = text.substr(0, fits + 1).find_last_of(' ');
  return blank != std::string_view::npos && blank > 0 ? blank : fits;
}

// The start of `text` that fits `room` with "..." after it, and the "..." (the last line of a
// text the page cannot hold).
std::string EndedLine(plat::HDC dc, std::string_view text, std::int32_t room) {
  const auto width = [&](std::size_t n) {
    const std::string line = std::string(text.substr(0, n)) + "...";
    return Extent(dc, line.data(), static_cast<std::int32_t>(line.size())).cx;
  };
  const std::size_t fits = CharacterStart(
      text, LongestFitting(0, text.size(), [&](std::size_t n) { return width(n) <= room; }));
  std::string_view kept = text.substr(0, fits);
  while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
  return std::string(kept) + "...";
}

// Where a wrapped block of lines goes: from x (the alignment's anchor), `room` pixels across, the
// first line's top at `top`, no line's bottom below `bottom`.
struct WrapArea {
  std::int32_t x;
  std::int32_t room;
  std::int32_t top;
  std::int32_t bottom;
  std::int32_t line_height;
};

// Draws `lines` one below the other, each wrapped at blanks to the area's room; when the area
// cannot hold them all, the last line that fits ends with "..." and the rest is left out (the
// first line is always drawn). Returns the y below the last line drawn.
std::int32_t DrawWrappedLines(plat::HDC dc, std::span<const std::string_view> lines,
                              const WrapArea& area) {
  std::int32_t y = area.top;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view rest = lines[i];
    do {
      const std::string_view from_here = rest;
      const std::size_t n = FittingLength(dc, rest, area.room);
      const std::string_view piece = rest.substr(0, n);
      rest.remove_prefix(n);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      const bool more = !rest.empty() || i + 1 < lines.size();
      const std::int32_t next_y = Add32(y, area.line_height);
      if (more && Add32(next_y, area.line_height) > area.bottom) {
        const std::size_t most = static_cast<std::size_t>(std::max(area.room, 1));
        const std::string ended = EndedLine(dc, from_here.substr(0, most), area.room);
        plat::TextOutA(dc, area.x, y, ended.data(), static_cast<std::int32_t>(ended.size()));
        return next_y;
      }
      plat::TextOutA(dc, area.x, y, piece.data(), static_cast<std::int32_t>(piece.size()));
      y = next_y;
    } while (!rest.empty());
  }
  return y;
}

}  // namespace

bool WrapsCommentLine(const CoverRun& run, std::int32_t room) {
  return run.comment_wraps && room > 0;
}

std::int32_t DrawFrontEndCommentLines(plat::HDC dc, const CoverRun& run, std::string_view comment,
                                      const CommentArea& area) {
  if (area.room <= 0) return 0;
  const bool wraps = WrapsCommentLine(run, area.room);
  std::vector<std::string_view> lines;
  if (wraps) lines.push_back(comment);
  for (const std::string& line : run.extra_comment_lines) lines.emplace_back(line);
  if (lines.empty()) return 0;
  const WrapArea wrap{area.x, area.room, wraps ? area.comment_top : area.comment_bottom,
                      area.bottom, Extent(dc, "X", 1).cy};
  return std::max(Sub32(DrawWrappedLines(dc, lines, wrap), area.comment_bottom), 0);
}

}  // namespace mc
