// RenderCoverPage: draws one cover page of the run, laid out on the page metrics the printer was
// set up for, on the device context of a page that has been started.
//
// In this order: the title of the job's style (its font, alignment, place and optional black
// box from the layout template), the style's ruled lines, the footer rule, the comment, the
// text blocks (date line, sender block, receiver list) in the body font, and the logo. Every
// font, the pen and the logo's bitmap are made for the page and deleted once drawn, each after
// the object it replaced is selected back. The device context is left with the alignment left
// and top, the text colour black, the background mode TRANSPARENT (unless a text block changed
// it) and, after a boxed title, the stock black brush.
//
// A front end's extra comment lines (the run's extra_comment_lines) go below the comment line,
// wrapped at blanks to the page (and the comment line with them when the run's comment_wraps is
// set; render/comment_wrapping.h), and the receiver list moves down by their height. They stop
// where the receiver row and the date line still fit above the footer rule, the last line ending
// with "..." when text is left over; with no room across at all they are left out. Without them
// nothing changes.
//
// Page metrics whose Rows or Columns are not positive give no layout grid: the page is left
// blank.
#ifndef MAKECOVER_RENDER_RENDER_COVER_PAGE_H_
#define MAKECOVER_RENDER_RENDER_COVER_PAGE_H_

#include "platform/platform.h"
#include "render/cover_run.h"
#include "render/page_metrics.h"
#include "render/receiver_page.h"
#include "render/text_block_table.h"

namespace mc {

// `receivers` says whose page it is (handed on to the receiver list). The text blocks are drawn
// by the functions of `blocks`.
void RenderCoverPage(plat::HDC dc, const CoverRun& run, const PageMetrics& metrics,
                     ReceiverPage receivers, const TextBlockTable& blocks = kTextBlocks);

}  // namespace mc

#endif  // MAKECOVER_RENDER_RENDER_COVER_PAGE_H_
