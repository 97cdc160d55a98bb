// A front end's comment lines: the run's extra_comment_lines below the comment line, and the
// comment line itself when the run's comment_wraps is set, each wrapped at blanks to the room
// inside the footer rule's margins, in the comment's font. The driver's program sets neither (its
// comment is one line, which the page renderer draws as it stands).
#ifndef MAKECOVER_RENDER_COMMENT_WRAPPING_H_
#define MAKECOVER_RENDER_COMMENT_WRAPPING_H_

#include <cstdint>
#include <string_view>

#include "platform/platform.h"
#include "render/cover_run.h"

namespace mc {

// Where a front end's comment lines go: from x (the comment's alignment anchor), `room` pixels
// across; the comment line's top at comment_top and its bottom at comment_bottom; no line's
// bottom below `bottom`.
struct CommentArea {
  std::int32_t x;
  std::int32_t room;
  std::int32_t comment_top;
  std::int32_t comment_bottom;
  std::int32_t bottom;
};

// Whether the comment line is wrapped with the extra lines (and so drawn here, not as one line):
// the run asks for it and there is room across.
bool WrapsCommentLine(const CoverRun& run, std::int32_t room);

// Draws the front end's lines in the selected font, one below the other from the comment line's
// top (when it is wrapped) or its bottom, each wrapped at blanks to the area's room. When the area
// cannot hold them all, the last line that fits ends with "..." and the rest is left out (the
// first line is always drawn); with no room across nothing is drawn. Returns the height the lines
// take below the comment line's bottom (0 without them).
std::int32_t DrawFrontEndCommentLines(plat::HDC dc, const CoverRun& run, std::string_view comment,
                                      const CommentArea& area);

}  // namespace mc

#endif  // MAKECOVER_RENDER_COMMENT_WRAPPING_H_
